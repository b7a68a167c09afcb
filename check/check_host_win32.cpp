// The check's calls into the system on Windows: folders found by their attributes, and whether
// one may be written to.
#include "check/check_host.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "companion/companion_calls_win32.h"
#include "core/host.h"

namespace {

// The folder's name without the separator that ends it, but a drive's root keeps its "\".
std::string WithoutEnd(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && EndsFolder(name.back()) && !(name.size() == 3 && name[1] == ':')) {
    name.pop_back();
  }
  return name;
}

}  // namespace

FolderState LookUpFolder(const std::string& path) {
  DWORD attributes = winseam::Attributes(WithoutEnd(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderState::kFolder
                                                         : FolderState::kNotAFolder;
  }
  // The open's own sorting: a name that is not there, or a path through a file.
  DWORD error = GetLastError();
  if (error == ERROR_DIRECTORY) return FolderState::kNotAFolder;
  return HostOpenFoundNoFile(static_cast<int>(error)) && error != ERROR_ACCESS_DENIED
             ? FolderState::kMissing
             : FolderState::kUnknown;
}

// The folder's attributes do not say (its read-only mark means nothing for a folder): a file is
// made in it and gone again at its close.
bool FolderWritable(const std::string& path) {
  std::string probe = WithoutEnd(path);
  if (!EndsFolder(probe.back())) probe += '\\';
  probe += "quorin-check-" + std::to_string(winseam::ProcessId()) + ".tmp";
  HANDLE file = winseam::Create(probe.c_str(), GENERIC_WRITE, 0, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
  if (file == INVALID_HANDLE_VALUE) return false;
  winseam::Close(file);
  return true;
}

const bool kQuoteBackslash = false;
