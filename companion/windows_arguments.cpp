// Writing a Windows command line that the child reads back word for word.
#include "companion/windows_arguments.h"

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';

bool NeedsQuotes(std::string_view arg) {
  return arg.empty() || arg.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

}  // namespace

std::string QuoteWindowsArgument(std::string_view arg) {
  if (!NeedsQuotes(arg)) return std::string(arg);
  std::string quoted(1, kQuote);
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == kBackslash) {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quotation mark follows them.
    size_t written = c == kQuote ? backslashes * 2 + 1 : backslashes;
    quoted.append(written, kBackslash);
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, kBackslash);
  quoted += kQuote;
  return quoted;
}

std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& args) {
  std::string line(1, kQuote);
  line += program;
  line += kQuote;
  for (const std::string& arg : args) {
    line += ' ';
    line += QuoteWindowsArgument(arg);
  }
  return line;
}
