// CheckState's report and the text helpers of the finding files.
#include "check/check_state.h"

#include "check/check_host.h"

#include <cstdio>

void CheckState::Report(int64_t line, Severity severity, const std::string& text) {
  switch (severity) {
    case Severity::kError: ++counts.errors; break;
    case Severity::kWarning: ++counts.warnings; break;
    case Severity::kNote: ++counts.notes; break;
  }
  // The counts above rise even without a sink. A line below 1, such as a line count of 0, is
  // reported as 1.
  if (sink != nullptr) sink->Add(Finding{line < 1 ? 1 : line, severity, text});
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes above 127 are not negative and taken for control characters; they pass
  // through unchanged. Byte 7 becomes \x07, and a "\" is doubled only where kQuoteBackslash is
  // true.
  for (unsigned char c : text) {
    if (c < 32 || c == 127 || c == '"' || (c == '\\' && kQuoteBackslash)) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c == '\t') {
        out += "\\t";
      } else {
        char hex[8];
        snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      }
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Quote(const ShortText& text) { return Quote(Text(text)); }

std::string LineName(int64_t number) { return "line " + std::to_string(number); }

ShortText Stripped(const ShortText& text) {
  ShortText line = text;
  StripLeadingBlanks(line);
  return line;
}

ShortText KeyForm(const ShortText& line) {
  ShortText key = line;
  StripLeadingBlanks(key);
  UpperText(key);
  return key;
}

bool HasNonAscii(const ShortText& text) {
  for (int i = 0; i < text.length; ++i) {
    // Where char is signed, such a byte is a negative number, and without the cast the test would
    // never hold.
    if (static_cast<unsigned char>(text.chars[i]) > 127) return true;
  }
  return false;
}
