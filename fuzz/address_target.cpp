// Fuzz target: ParseInteger and ParseNodeAddress against plain reference models written from
// the rules: the value and error position of the number, and the four fields of the address.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/node_address.h"
#include "core/profile.h"
#include "core/short_text.h"

namespace {

// Runs each input through ParseInteger and ParseNodeAddress and through models of the same rules
// built on std::string, and aborts at the first difference so that the fuzzer keeps the input.
// ModelAddress finds the separators, cuts out the fields and gives each to ModelInteger, so the
// number rules stand in one place. Positions are 1-based; 0 means no error, or a separator that is
// not there.
struct Model {
  int32_t value;
  int error;
};

// The number rules, over a std::string, with 1-based positions.
Model ModelInteger(const std::string& s) {
  size_t n = s.size(), i = 0;  // i: 0-based index of the next character
  auto fail = [](size_t position) { return Model{0, static_cast<int>(position)}; };
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return fail(n + 1);
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    // A sign with nothing after it fails one past the end: " -" has n = 2 and gives position 3.
    if (++i == n) return fail(n + 1);
  }
  int64_t magnitude = 0;
  if (s[i] == '$') {
    if (++i == n) return fail(n + 1);
    uint64_t bits = 0;
    for (; i < n && isxdigit(static_cast<unsigned char>(s[i])); ++i) {
      char c = s[i];
      // Setting bit 32 lowers a letter: 'B' is 66, becomes 98, and 98 - 97 + 10 gives 11.
      int digit = c <= '9' ? c - '0' : (c | 32) - 'a' + 10;
      bits = bits * 16 + static_cast<uint64_t>(digit);
      // Tested at each digit, so bits stays far below 64 bits. "$100000000" fails at its ninth
      // digit, position 10.
      if (bits > 0xFFFFFFFFull) return fail(i + 1);
    }
    if (i < n) return fail(i + 1);
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(bits));
    // Negated as unsigned because the lowest int32_t has no positive counterpart: "-$80000000"
    // gives -2147483648.
    return Model{negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v, 0};
  }
  int64_t limit = negative ? static_cast<int64_t>(kNegativeDecimalLimit) : 2147483647;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > limit) return fail(i + 1);
  }
  if (i < n) return fail(i + 1);
  return Model{static_cast<int32_t>(negative ? -magnitude : magnitude), 0};
}

NodeAddress ModelAddress(const std::string& s) {
  auto pos = [&](char c) { size_t p = s.find(c); return p == std::string::npos ? 0 : p + 1; };
  size_t colon = pos(':'), slash = pos('/'), dot = pos('.'), at = pos('@');
  NodeAddress none;
  if (colon == 0 || slash == 0) return none;
  // A missing @ is placed one past the end and a missing dot at the @, so the node field has an
  // end: in "2:5020/1" both become 9.
  if (at == 0) at = s.size() + 1;
  if (dot == 0) dot = at;
  auto piece = [&](size_t from, long count) {
    // Separators out of order, as in "1/2:3", give a negative count. The empty piece then fails in
    // ModelInteger and the whole address is refused.
    if (count <= 0 || from > s.size()) return std::string();
    return s.substr(from - 1, static_cast<size_t>(count));
  };
  Model zone = ModelInteger(piece(1, static_cast<long>(colon) - 1));
  Model net = ModelInteger(piece(colon + 1, static_cast<long>(slash) - static_cast<long>(colon) - 1));
  Model node = ModelInteger(piece(slash + 1, static_cast<long>(dot) - static_cast<long>(slash) - 1));
  Model point{0, 0};
  if (dot != at) point = ModelInteger(piece(dot + 1, static_cast<long>(at) - static_cast<long>(dot) - 1));
  if (zone.error || net.error || node.error || point.error) return none;
  // Each value is cut to its low 16 bits, so 65537 becomes 1 and -1 becomes 65535.
  return NodeAddress{static_cast<uint16_t>(zone.value), static_cast<uint16_t>(net.value),
                     static_cast<uint16_t>(node.value), static_cast<uint16_t>(point.value)};
}

void Check(bool ok, const char* what, const std::string& input) {
  if (!ok) {
    fprintf(stderr, "property failed: %s for input of %zu bytes\n", what, input.size());
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  ShortText text = MakeText(input.data(), input.size());

  ParsedInteger got = ParseInteger(text);
  Model want = ModelInteger(input);
  Check(got.errorPosition == want.error, "ParseInteger error position", input);
  Check(got.value == want.value, "ParseInteger value", input);
  Check(got.errorPosition >= 0 && got.errorPosition <= text.length + 1, "position in range", input);

  // Filled beforehand so that a field the parser leaves unwritten stands out.
  NodeAddress address{1, 2, 3, 4};
  ParseNodeAddress(text, address);
  NodeAddress model = ModelAddress(input);
  Check(address.zone == model.zone && address.net == model.net && address.node == model.node &&
            address.point == model.point,
        "ParseNodeAddress fields", input);
  return 0;
}
