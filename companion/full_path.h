// The rule of the system the companion runs on for a full path and for the end of a folder:
// one for the checker's findings and one for the companions' path settings.
#pragma once

#include <string_view>

// Whether the path does not depend on the working folder: "/..." on POSIX; on Windows a drive's
// ("C:\...") or a server's ("\\server\...").
bool IsFullPath(std::string_view path);
// What a full path starts with, in the words of a message: "/"; "a drive (C:\)".
extern const char* const kFullPathStart;
// The character with which a companion ends a folder it names ("/"; "\" on Windows).
extern const char kFolderEnd;
// Whether c ends a folder in a path the system opens ("/"; on Windows "\" and "/").
bool EndsFolder(char c);
