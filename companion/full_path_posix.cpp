// A full path and a folder's end on POSIX.
#include "companion/full_path.h"

bool IsFullPath(std::string_view path) { return !path.empty() && path[0] == '/'; }
const char* const kFullPathStart = "/";
const char kFolderEnd = '/';
bool EndsFolder(char c) { return c == '/'; }
