// The character rules every part shares: letter case changes only for a to z (there is no
// national table), and a blank is any character with a code from 0 to 32.
#pragma once

inline constexpr char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

inline constexpr bool IsAsciiLetter(char c) { return ToUpper(c) >= 'A' && ToUpper(c) <= 'Z'; }

// Equal but for the case of a to z.
inline constexpr bool SameLetterCase(char a, char b) { return ToUpper(a) == ToUpper(b); }
