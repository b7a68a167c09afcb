// The check's calls into the system on POSIX: error numbers in words, and folders looked up
// through the same open and the same case rule that quorin uses for its files.
#include "check/check_host.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "companion/companion_calls.h"
#include "core/host.h"

FolderState LookUpFolder(const std::string& path) {
  // The host's open refuses a folder with EISDIR once it has found it, by the same look-up
  // that finds documents; "." after the "/" would not do where case is looked up.
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  HostFile file;
  int error = HostOpen(name.c_str(), HostAccess::kRead, &file);
  if (error == 0) {
    HostClose(file);
    return FolderState::kNotAFolder;
  }
  if (error == EISDIR) return FolderState::kFolder;
  if (error == ENOENT || error == ENOTDIR) return FolderState::kMissing;
  return FolderState::kUnknown;
}

bool FolderWritable(const std::string& path) {
  char onDisk[PATH_MAX];
  if (!HostNameOnDisk(path.c_str(), onDisk, sizeof onDisk)) return false;
  return seam::Access(onDisk, W_OK | X_OK) == 0;
}

const bool kQuoteBackslash = true;
