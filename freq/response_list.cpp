// The response list's lines.
#include "freq/response_list.h"

#include "core/ascii.h"

namespace {

constexpr char kSendThenDelete = '-';

}  // namespace

bool IsListablePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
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
