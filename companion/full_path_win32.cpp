// A full path and a folder's end on Windows, where "\" and "/" both separate names.
#include "companion/full_path.h"

bool EndsFolder(char c) { return c == '\\' || c == '/'; }

bool IsFullPath(std::string_view path) {
  char letter = static_cast<char>(path.empty() ? 0 : path[0] | 0x20);
  bool drive = path.size() >= 3 && letter >= 'a' && letter <= 'z' && path[1] == ':' &&
               EndsFolder(path[2]);
  bool share = path.size() >= 2 && EndsFolder(path[0]) && EndsFolder(path[1]);
  return drive || share;
}

const char* const kFullPathStart = "a drive (C:\\)";
const char kFolderEnd = '\\';
