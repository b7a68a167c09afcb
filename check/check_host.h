// What the checker asks of the system beyond reading files through core/: why an open failed,
// in words, and whether a folder is there. Only check_host_posix.cpp calls the system for it.
#pragma once

#include <string>

#include "companion/log_line.h"  // ErrorText, the system's words for an error number

enum class OpenProblem { kMissing, kFolder, kDenied, kOther };

// Sorts an error number that OpenRead returned.
OpenProblem ClassifyOpenError(int error);

enum class FolderState { kFolder, kMissing, kNotAFolder, kUnknown };
// Looks the folder up as quorin looks up names (the written case first, then without regard
// to the case of a to z). path ends with "/".
FolderState LookUpFolder(const std::string& path);
