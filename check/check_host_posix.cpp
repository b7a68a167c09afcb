// The checker's host calls on POSIX: error numbers in words, and a folder looked up through the
// same open that quorin uses for its files.
#include "check/check_host.h"

#include <cerrno>
#include <cstring>

#include "core/host.h"

OpenProblem ClassifyOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return OpenProblem::kMissing;
    case EISDIR:
      return OpenProblem::kFolder;
    case EACCES:
    case EPERM:
      return OpenProblem::kDenied;
    default:
      return OpenProblem::kOther;
  }
}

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
