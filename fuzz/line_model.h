// A plain reference model of the line rules, for checking the text files against: the data
// ends at the first character 26; a line ends at CR (with a LF after it consumed), at a lone LF,
// or at the end of the data; a last line without a line end still counts.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> ModelLines(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // some of a line has been seen, its end not yet
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// What copying those lines gives: each whole, with CR LF after it.
inline std::string ModelCopy(const std::vector<std::string>& lines, size_t from) {
  std::string out;
  for (size_t i = from; i < lines.size(); ++i) out += lines[i] + "\r\n";
  return out;
}

// The 26 rule of appending: a character 26 within the last 128 bytes cuts the file there.
inline std::string ModelAfterAppendOpen(const std::string& before) {
  size_t window = before.size() < 128 ? before.size() : 128;
  size_t mark = before.find('\x1a', before.size() - window);
  return mark == std::string::npos ? before : before.substr(0, mark);
}
