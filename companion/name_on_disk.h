// A name as the file system holds it (quorin finds "QUORIN.CTL" as "quorin.Ctl"), by the rule
// quorin uses to find its own files, so that a report or a log line names a file an editor
// opens.
#pragma once

#include <string>

// The name on disk; the path itself when it is not found.
std::string NameOnDisk(const std::string& path);
