// ShortText: a text of at most 255 single-byte characters, and the operations on it.
// Every value a ShortText receives is cut to its first 255 characters; positions count from 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ascii.h"

inline constexpr int kShortTextMax = 255;

struct ShortText {
  uint8_t length = 0;
  char chars[kShortTextMax];
};

// A text made of the first 255 of the given bytes.
ShortText MakeText(const char* bytes, size_t count);
ShortText MakeText(const char* zeroEnded);

// All of a, then as many leading characters of b as still fit.
ShortText Join(const ShortText& a, const ShortText& b);
void AppendChar(ShortText& text, char c);

// Same length and the same bytes.
bool SameText(const ShortText& a, const ShortText& b);

// Position of the first occurrence of pattern in text; 0 when there is none,
// when pattern is empty or when it is longer than text.
int FindText(const ShortText& pattern, const ShortText& text);
int FindChar(char c, const ShortText& text);

// An index below 1 counts as 1; empty when index lies beyond the end or count <= 0.
ShortText SubText(const ShortText& text, int index, int count);

// Removes count characters from index on (all to the end when fewer remain);
// nothing when count <= 0 or index lies beyond the end.
void RemoveText(ShortText& text, int index, int count);

void UpperText(ShortText& text);

void StripLeadingBlanks(ShortText& text);

// A signed 32-bit value, and 0 or the position of the first character not accepted.
struct ParsedInteger {
  int32_t value;
  int errorPosition;
};
ParsedInteger ParseInteger(const ShortText& text);

struct PathParts {
  ShortText folder;
  ShortText name;
  ShortText extension;
  bool folderCut = false;  // the folder was longer than the profile keeps (dos: 67 characters)
};
PathParts SplitPath(const ShortText& path);
