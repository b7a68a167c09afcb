// What the harnesses look for in a program's log and in the paths it names.
#pragma once

#include <sstream>
#include <string>

// How many lines of the log hold the text.
inline int CountLines(const std::string& log, const std::string& text) {
  int count = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

// The last part of a path, after its last "/" or "\".
inline std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}
