// The companions' log line: its form and the texts it is made of.
#include "companion/log_line.h"

#include <cstring>

std::string LogLine(std::string_view program, std::string_view event) {
  std::string line(program);
  line += ": ";
  for (char c : event) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

std::string ErrorText(int error) { return std::strerror(error); }

std::string Text(const ShortText& text) { return std::string(text.chars, text.length); }
