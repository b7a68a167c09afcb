// How the test tools read a stored message's bytes and show them as text, written apart from
// the robot's code so that a fault there cannot hide here.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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

// A message text's lines, split at CR: the kludge lines (without their ^A) and the others.
inline void SplitMsgText(const std::string& text, std::vector<std::string>* kludges,
                         std::vector<std::string>* body) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == '\x01') {
      kludges->push_back(line.substr(1));
    } else {
      body->push_back(line);
    }
    start = end + 1;
  }
}
