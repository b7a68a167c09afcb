// ShortText operations at their edges: the 255 cut, positions and counts outside a text.
#include "core/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The length is passed explicitly, so zero bytes inside a text survive into the comparison.
std::string S(const ShortText& t) { return std::string(t.chars, t.length); }
ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }
}  // namespace

TEST(ShortText, JoinCutsAt255) {
  // 200 + 100 is 300 characters, so the second text loses its last 45 and keeps 55.
  ShortText joined = Join(T(std::string(200, 'a')), T(std::string(100, 'b')));
  EXPECT_EQ(S(joined), std::string(200, 'a') + std::string(55, 'b'));
}

TEST(ShortText, JoinOfAFullTextAddsNothing) {
  ShortText full = T(std::string(255, 'x'));
  EXPECT_EQ(S(Join(full, T("abc"))), std::string(255, 'x'));
  EXPECT_EQ(S(Join(T(""), T("abc"))), "abc");
  EXPECT_EQ(S(Join(T("abc"), T(""))), "abc");
}

TEST(ShortText, MakeTextKeepsTheFirst255Bytes) {
  std::string long_text(254, 'a');
  long_text += "bcd";  // 257 bytes
  EXPECT_EQ(S(T(long_text)), std::string(254, 'a') + "b");
  // The count 3 is needed: built from the literal alone, the string would end at the zero byte and
  // hold just "a".
  std::string with_nul("a\0b", 3);
  EXPECT_EQ(S(T(with_nul)), with_nul);
  EXPECT_EQ(S(MakeText("zero ended")), "zero ended");
}

TEST(ShortText, SameTextComparesLengthAndEveryByte) {
  EXPECT_TRUE(SameText(T(""), T("")));
  EXPECT_TRUE(SameText(T("abc"), T("abc")));
  EXPECT_FALSE(SameText(T("abc"), T("ABC")));
  EXPECT_FALSE(SameText(T("abc"), T("abcd")));
  EXPECT_FALSE(SameText(T("abcd"), T("abc")));
  // The two differ only behind a zero byte, so a comparison that stopped there would call them the
  // same.
  EXPECT_FALSE(SameText(T(std::string("a\0c", 3)), T(std::string("a\0d", 3))));
  // Bytes behind the length do not count.
  ShortText a = T("abcdef");
  ShortText b = T("abcxyz");
  a.length = b.length = 3;
  EXPECT_TRUE(SameText(a, b));
}

// Positions count from 1 and 0 means not found, which is also the answer for an empty pattern.
// "abb" in "ababb" matches two characters at 1 and fails on the third; the search must then go on
// to find it at 3.
TEST(ShortText, FindTextEdges) {
  struct Case {
    const char* pattern;
    const char* text;
    int position;
  } cases[] = {
      {"", "abc", 0},     {"", "", 0},        {"abcd", "abc", 0}, {":", "2:5/100", 2},
      {"ab", "abab", 1},  {"ba", "abab", 2},  {"abc", "abc", 1},  {"c", "abc", 3},
      {"x", "abc", 0},    {"bc", "abc", 2},   {"abb", "ababb", 3}, {"A", "abc", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(T(c.pattern), T(c.text)), c.position)
        << "pattern '" << c.pattern << "' in '" << c.text << "'";
  }
  // The one match starts at 254 and ends on the last character of a full text, the last place
  // where a pattern of two fits.
  std::string full(254, 'a');
  full += 'b';
  EXPECT_EQ(FindText(T("ab"), T(full)), 254);
  EXPECT_EQ(FindText(T(full), T(full)), 1);
}

// An index below 1 acts as 1 and does not use up the count: index -5 with count 2 still gives
// "ab". A count that runs past the end gives what is left, and one below 1 gives nothing.
TEST(ShortText, SubTextEdges) {
  ShortText text = T("abcdef");
  struct Case {
    int index;
    int count;
    const char* result;
  } cases[] = {
      {0, 3, "abc"},   {1, 3, "abc"},  {-5, 2, "ab"}, {6, 1, "f"},     {7, 1, ""},
      {300, 1, ""},    {2, -1, ""},    {2, 0, ""},    {3, 100, "cdef"}, {1, 6, "abcdef"},
      {4, 2, "de"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(SubText(text, c.index, c.count)), c.result)
        << "index " << c.index << " count " << c.count;
  }
  EXPECT_EQ(S(SubText(T(""), 1, 1)), "");
}

// Unlike the start of a text, its end limits the removal: index 5 with count 10 takes just "ef".
// An index behind the end, or a count below 1, leaves the text as it was.
TEST(ShortText, RemoveTextEdges) {
  struct Case {
    int index;
    int count;
    const char* result;
  } cases[] = {
      {1, 0, "abcdef"}, {1, -1, "abcdef"}, {1, 11, ""},      {1, 6, ""},     {1, 3, "def"},
      {1, 1, "bcdef"},  {7, 1, "abcdef"},  {3, 2, "abef"},   {5, 10, "abcd"}, {6, 1, "abcde"},
  };
  for (const Case& c : cases) {
    // RemoveText changes its argument in place, so each row needs a fresh text.
    ShortText text = T("abcdef");
    RemoveText(text, c.index, c.count);
    EXPECT_EQ(S(text), c.result) << "index " << c.index << " count " << c.count;
  }
}

TEST(ShortText, ToUpperChangesOnlyAToZ) {
  for (int code = 0; code < 256; ++code) {
    char c = static_cast<char>(code);
    int expected = (code >= 97 && code <= 122) ? code - 32 : code;
    // Where char is signed, codes from 128 up come back negative; without the cast, code 200 would
    // compare as -56.
    EXPECT_EQ(static_cast<unsigned char>(ToUpper(c)), expected) << "code " << code;
  }
}

TEST(ShortText, UpperTextUpperCasesEveryCharacter) {
  // The backquote (96) and "{" (123) sit just outside a to z (97 to 122), so a bound that is off
  // by one shows here.
  ShortText text = T("az`{\xE4\x80mixed 9");
  UpperText(text);
  EXPECT_EQ(S(text), "AZ`{\xE4\x80MIXED 9");
}

// Codes from 128 up must stay, as in "\x80 x": compared as a signed char, 0x80 is -128 and would
// pass for a blank.
TEST(ShortText, StripLeadingBlanksRemovesCodes0To32Only) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"\t\t x", "x"},
      {std::string("\0\0a b", 5), "a b"},
      {"\x01\x1F\x20!", "!"},
      {"\x80 x", "\x80 x"},
      {" \xFF", "\xFF"},
      {"abc  ", "abc  "},
      {"\r\n\x1A" "z", "z"},
  };
  for (const Case& c : cases) {
    ShortText text = T(c.in);
    StripLeadingBlanks(text);
    EXPECT_EQ(S(text), c.out);
  }
}

TEST(ShortText, StripLeadingBlanksOfAFullText) {
  // The one character kept moves from position 255 to the front, the longest shift a text allows.
  ShortText text = T(std::string(254, ' ') + "q");
  StripLeadingBlanks(text);
  EXPECT_EQ(S(text), "q");
}
