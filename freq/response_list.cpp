// The response list's lines.
#include "freq/response_list.h"

#include "core/ascii.h"

namespace {

constexpr char kSendThenDelete = '-';

// Rooted by the rule of the host the program runs on: "/" on POSIX, a drive's "X:\" on
// Windows. Each host makes its paths only in its own form.
bool IsRooted(std::string_view path) {
  if (!path.empty() && path.front() == '/') return true;
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\';
}

}  // namespace

bool IsListablePath(std::string_view path) {
  if (!IsRooted(path)) return false;
  for (char c : path) {
    if (IsBlank(c) || c == 127) return false;
  }
  return true;
}

std::string ResponseLines(const std::vector<std::string>& paths) {
  std::string lines;
  for (const std::string& path : paths) {
    if (!IsListablePath(path)) return std::string();
    lines += kSendThenDelete;
    lines += path;
    lines += '\n';
  }
  return lines;
}
