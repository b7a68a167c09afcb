// A private folder's base and removal, for the companions' POSIX hosts.
#include "companion/private_folder_posix.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "companion/companion_calls.h"

namespace {

// The longest temporary folder path that may be one of quorin's words.
constexpr size_t kMaxTempBase = 160;

// The names in the open folder, without "." and "..".
std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  // A second descriptor is opened because Closedir closes the one its stream was given; the
  // caller's folder stays open for the unlinking that follows. If this open fails, the list is
  // simply empty.
  int listing = seam::OpenAt(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing < 0 ? nullptr : seam::Fdopendir(listing);
  // Fdopendir takes the descriptor over only when it succeeds, so after a failure it must be
  // closed here.
  if (dir == nullptr && listing >= 0) seam::Close(listing);
  while (dir != nullptr) {
    struct dirent* entry = seam::Readdir(dir);
    if (entry == nullptr) break;
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  if (dir != nullptr) seam::Closedir(dir);
  return names;
}

}  // namespace

std::string TemporaryBase() {
  // The folder's path is one of quorin's words: it must hold no blank and stay short.
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && strlen(tmpdir) < kMaxTempBase &&
      strpbrk(tmpdir, " \t\r\n") == nullptr) {
    // The last character is kept even when it is a slash: "/var/tmp//" becomes "/var/tmp", while
    // "/" stays "/".
    std::string base = tmpdir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
  }
  return "/tmp";
}

int MakePrivateFolder(const std::string& base, const std::string& prefix, std::string* path) {
  std::string pattern = base + "/" + prefix + "XXXXXX";
  // Mkdtemp replaces the six X's inside pattern itself, so pattern then holds the real name; *path
  // is untouched on failure.
  if (seam::Mkdtemp(pattern.data()) == nullptr) return errno;
  *path = pattern;
  return 0;
}

FolderRemoval RemoveOwnFolderAt(int parent, const std::string& name) {
  FolderRemoval removal;
  int handle = seam::OpenAt(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) {
    removal.error = errno;
    removal.left = errno == ELOOP || errno == ENOTDIR ? FolderLeft::kNotAFolder
                                                      : FolderLeft::kCannotOpen;
    return removal;
  }
  struct stat info;
  // The owner is read from the open handle, not from the name, so the folder checked is the one
  // emptied below.
  if (seam::Fstat(handle, &info) != 0) {
    removal.error = errno;
    removal.left = FolderLeft::kCannotCheck;
  } else if (info.st_uid != seam::Geteuid()) {
    removal.owner = info.st_uid;
    removal.left = FolderLeft::kAnotherUsers;
  }
  if (removal.left != FolderLeft::kNo) {
    seam::Close(handle);
    return removal;
  }
  // Flag 0 unlinks files and links but no folder. Failures are passed over here: whatever remains
  // makes the removal below fail, which sets error while left stays kNo.
  for (const std::string& entry : NamesIn(handle)) seam::UnlinkAt(handle, entry.c_str(), 0);
  seam::Close(handle);
  if (seam::UnlinkAt(parent, name.c_str(), AT_REMOVEDIR) != 0) removal.error = errno;
  return removal;
}

FolderRemoval RemoveOwnFolder(const std::string& path) {
  FolderRemoval removal;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    removal.left = FolderLeft::kNotAFolder;
    return removal;
  }
  // For "/tmp/abc" the base is "/tmp" and the name "abc"; for "/abc" the part before the slash is
  // empty, so the root is named outright.
  std::string base = slash == 0 ? "/" : path.substr(0, slash);
  int parent = seam::Open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) {
    removal.error = errno;
    removal.left = FolderLeft::kCannotOpen;
    return removal;
  }
  removal = RemoveOwnFolderAt(parent, path.substr(slash + 1));
  seam::Close(parent);
  return removal;
}
