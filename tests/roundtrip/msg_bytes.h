// How the test tools read a stored message's bytes and show them as text, written apart from
// the robot's code so that a fault there cannot hide here.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

constexpr std::size_t kMsgHeaderSize = 190;
constexpr std::size_t kMsgAttributeOffset = 186;

// The bytes as one line of text: a ^A as "^A", other control bytes (and `alsoEscaped`, when
// given) as "\xNN".
inline std::string ShownBytes(const std::string& bytes, char alsoEscaped = '\0') {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x01) {
      out += "^A";
    } else if (c < 0x20 || c == 0x7f || (alsoEscaped != '\0' && c == alsoEscaped)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A NUL-terminated field: the bytes before its first NUL (all of them when there is none).
inline std::string MsgField(const std::string& file, std::size_t offset, std::size_t size) {
  std::string field = file.substr(offset, size);
  std::size_t nul = field.find('\0');
  return nul == std::string::npos ? field : field.substr(0, nul);
}

// A little-endian 16-bit word.
inline unsigned MsgWord(const std::string& file, std::size_t offset) {
  return static_cast<unsigned char>(file[offset]) |
         static_cast<unsigned>(static_cast<unsigned char>(file[offset + 1])) << 8;
}
