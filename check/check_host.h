// What the check asks of the system beyond reading files through core/: an error number in
// words, whether a folder is there and may be written to.
#pragma once

#include <string>

#include "companion/full_path.h"  // IsFullPath, kFolderEnd, EndsFolder
#include "companion/log_line.h"   // ErrorText, the system's words for an error number

enum class FolderState { kFolder, kMissing, kNotAFolder, kUnknown };
// Looks the folder up as quorin looks up names (the written case first, then without regard
// to the case of a to z). path ends with "/".
FolderState LookUpFolder(const std::string& path);
// Whether the user running the check may create files in the folder (path ends with "/").
bool FolderWritable(const std::string& path);
// Whether a quoted name writes a "\" as "\\": not where it is the folder separator, which a
// path of doubled ones would hide.
extern const bool kQuoteBackslash;
