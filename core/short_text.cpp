// Operations on ShortText: building, joining, finding, cutting and upper-casing texts.
#include "core/short_text.h"

#include <cstring>

ShortText MakeText(const char* bytes, size_t count) {
  ShortText text;
  // The cut comes before the cast: a count of 257 cast directly to uint8_t would become 1.
  text.length = static_cast<uint8_t>(count > kShortTextMax ? kShortTextMax : count);
  if (text.length > 0) memcpy(text.chars, bytes, text.length);
  return text;
}

ShortText MakeText(const char* zeroEnded) { return MakeText(zeroEnded, strlen(zeroEnded)); }

ShortText Join(const ShortText& a, const ShortText& b) {
  ShortText text = a;
  // With 200 characters in a, room is 55, so 55 of b's 100 are taken; a full a leaves room 0.
  int room = kShortTextMax - a.length;
  int take = b.length < room ? b.length : room;
  if (take > 0) memcpy(text.chars + a.length, b.chars, take);
  text.length = static_cast<uint8_t>(a.length + take);
  return text;
}

void AppendChar(ShortText& text, char c) {
  // A full text drops the character. Without the check it would be written past chars and length
  // would wrap to 0.
  if (text.length < kShortTextMax) text.chars[text.length++] = c;
}

bool SameText(const ShortText& a, const ShortText& b) {
  // Equal lengths are needed before memcmp, which then stays within the characters both texts
  // really hold.
  return a.length == b.length && memcmp(a.chars, b.chars, a.length) == 0;
}

int FindText(const ShortText& pattern, const ShortText& text) {
  if (pattern.length == 0 || pattern.length > text.length) return 0;
  for (int i = 0; i + pattern.length <= text.length; ++i) {
    if (memcmp(text.chars + i, pattern.chars, pattern.length) == 0) return i + 1;
  }
  return 0;
}

int FindChar(char c, const ShortText& text) {
  const void* hit = memchr(text.chars, c, text.length);
  return hit ? static_cast<int>(static_cast<const char*>(hit) - text.chars) + 1 : 0;
}

ShortText SubText(const ShortText& text, int index, int count) {
  // Moving the index does not shorten count: index -5 with count 2 gives the first two characters.
  if (index < 1) index = 1;
  if (index > text.length || count <= 0) return ShortText{};
  int available = text.length - index + 1;
  return MakeText(text.chars + index - 1, count < available ? count : available);
}

void RemoveText(ShortText& text, int index, int count) {
  // Unlike SubText, an index below 1 removes nothing here.
  if (index < 1 || count <= 0 || index > text.length) return;
  int after = text.length - index + 1;  // characters from index to the end
  if (count >= after) {
    text.length = static_cast<uint8_t>(index - 1);
    return;
  }
  // The ranges may overlap, hence memmove. For "abcdef", index 3 and count 2, after is 4 and "ef"
  // moves down two places.
  memmove(text.chars + index - 1, text.chars + index - 1 + count, after - count);
  text.length = static_cast<uint8_t>(text.length - count);
}

void UpperText(ShortText& text) {
  for (int i = 0; i < text.length; ++i) text.chars[i] = ToUpper(text.chars[i]);
}

void StripLeadingBlanks(ShortText& text) {
  int blanks = 0;
  while (blanks < text.length && IsBlank(text.chars[blanks])) ++blanks;
  // No blanks means count 0, which RemoveText ignores; a text of blanks only becomes empty.
  RemoveText(text, 1, blanks);
}
