// ShortText operations at their edges: the 255 cut, positions and counts outside a text.
#include "core/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Goes by the length because chars has no closing zero and may hold zero bytes as ordinary
// characters.
std::string S(const ShortText& t) { return std::string(t.chars, t.length); }
ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }
}  // namespace

// 200 characters leave room for 55, so the second text loses its last 45.
TEST(ShortText, JoinCutsAt255) {
  ShortText joined = Join(T(std::string(200, 'a')), T(std::string(100, 'b')));
  EXPECT_EQ(S(joined), std::string(200, 'a') + std::string(55, 'b'));
}
