// Numbers in the control file: decimal or "$" hexadecimal, filling the whole text.
#include "core/profile.h"
#include "core/short_text.h"

namespace {

// Gives -1 for a character that is no hexadecimal digit, which ends the digit loop in
// ParseInteger.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ParsedInteger Failed(int position) { return ParsedInteger{0, position}; }

}  // namespace

ParsedInteger ParseInteger(const ShortText& text) {
  const int n = text.length;
  auto c = [&text](int pos) { return text.chars[pos - 1]; };  // pos counts from 1
  int pos = 1;
  while (pos <= n && c(pos) == ' ') ++pos;
  // A text that is empty or all blanks fails one place past its end: three blanks give position 4.
  if (pos > n) return Failed(n + 1);

  bool negative = false;
  if (c(pos) == '+' || c(pos) == '-') {
    negative = c(pos) == '-';
    if (++pos > n) return Failed(n + 1);
  }

  uint32_t bits = 0;
  if (c(pos) == '$') {
    if (++pos > n) return Failed(n + 1);
    for (int digit; pos <= n && (digit = HexDigit(c(pos))) >= 0; ++pos) {
      // The shift needs the top four bits free. Leading zeros leave bits at 0, so "$00000000FF" is
      // 255, while "$100000000" fails at position 10.
      if (bits >> 28) return Failed(pos);  // a ninth significant digit
      bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
  } else {
    const uint64_t limit = negative ? kNegativeDecimalLimit : 2147483647u;
    uint64_t magnitude = 0;
    for (; pos <= n && c(pos) >= '0' && c(pos) <= '9'; ++pos) {
      magnitude = magnitude * 10 + static_cast<uint64_t>(c(pos) - '0');
      // Checked after each digit, so magnitude stays far below what 64 bits hold, however many
      // digits follow.
      if (magnitude > limit) return Failed(pos);
    }
    bits = static_cast<uint32_t>(magnitude);
  }
  if (pos <= n) return Failed(pos);  // trailing text, or no digit after a sign or "$"
  // Unsigned negation wraps without overflow: 0x80000000 stays as it is and becomes INT32_MIN.
  if (negative) bits = 0u - bits;
  return ParsedInteger{static_cast<int32_t>(bits), 0};
}
