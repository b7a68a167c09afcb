// The companions' log line: its form and the texts it is made of.
#include "companion/log_line.h"

namespace {

// A control character's stand-in in a log line.
constexpr char kShownControl = '?';

bool IsC1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

// The length of a well-formed UTF-8 sequence at the start of text, 0 when there is none.
size_t Utf8Length(std::string_view text) {
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 || c > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string LogLine(std::string_view program, std::string_view event) {
  std::string line(program);
  line += ": ";
  for (size_t i = 0; i < event.size();) {
    unsigned char c = static_cast<unsigned char>(event[i]);
    size_t sequence = c >= 0x80 ? Utf8Length(event.substr(i)) : 0;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    bool c1InUtf8 = sequence == 2 && c == 0xC2 && IsC1(static_cast<unsigned char>(event[i + 1]));
    if (sequence > 1 && !c1InUtf8) {
      line.append(event.substr(i, sequence));
      i += sequence;
      continue;
    }
    if (c == '\n' || c == '\r') {
      line += ' ';
    } else if (c < 32 || c == 127 || IsC1(c) || c1InUtf8) {
      line += kShownControl;
    } else {
      line += static_cast<char>(c);
    }
    i += c1InUtf8 ? 2 : 1;
  }
  return line;
}

std::string Printable(std::string_view text, size_t max) {
  std::string shown;
  for (char c : text.substr(0, max)) {
    unsigned char u = static_cast<unsigned char>(c);
    shown += (u < 32 || u > 126) ? kShownControl : c;
  }
  if (text.size() > max) shown += "...";
  return shown;
}

std::string Text(const ShortText& text) { return std::string(text.chars, text.length); }
