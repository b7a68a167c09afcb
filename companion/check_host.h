// What the check asks of the system beyond reading files through core/: an error number in
// words, whether a folder is there and may be written to, and whether a name is absolute.
#pragma once

#include <string>

#include "companion/log_line.h"  // ErrorText, the system's words for an error number

enum class FolderState { kFolder, kMissing, kNotAFolder, kUnknown };
// Looks the folder up as quorin looks up names (the written case first, then without regard
// to the case of a to z). path ends with "/".
FolderState LookUpFolder(const std::string& path);
// Whether the user running the check may create files in the folder (path ends with "/").
bool FolderWritable(const std::string& path);
// Whether the path does not depend on the working folder.
bool IsAbsolutePath(const std::string& path);
