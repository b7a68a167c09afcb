// The robot's private folders under the temporary folder: made for quorin's answers, and
// those of dead runs emptied through a descriptor of their own, never through a link.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "companion/companion_calls.h"
#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/reply_part.h"
#include "robot/robot_host.h"

namespace {

// The longest temporary folder path that may be one of quorin's words.
constexpr size_t kMaxTempBase = 160;

std::string TempBase() {
  // The folder's path is one of quorin's words: it must hold no blank and stay short.
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && strlen(tmpdir) < kMaxTempBase &&
      strpbrk(tmpdir, " \t\r\n") == nullptr) {
    return tmpdir;
  }
  return "/tmp";
}

}  // namespace

int RobotMakePrivateFolder(const std::string& stem, std::string* path) {
  std::string pattern = TempBase() + "/" + stem + std::to_string(RobotProcessId()) + ".XXXXXX";
  if (seam::Mkdtemp(pattern.data()) == nullptr) return errno;
  *path = pattern;
  return 0;
}

namespace {

// Empties the folder `name` in `parent` through a descriptor of its own, opened without
// following a link, and removes it; only a folder of this user's. Why not, when it is not.
std::string RemoveOwnFolder(int parent, const std::string& name) {
  int handle = seam::OpenAt(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) {
    return errno == ELOOP || errno == ENOTDIR ? "not a folder (a link or a file)"
                                              : "cannot be opened: " + ErrorText(errno);
  }
  struct stat info;
  if (seam::Fstat(handle, &info) != 0) {
    std::string why = "cannot be checked: " + ErrorText(errno);
    seam::Close(handle);
    return why;
  }
  if (info.st_uid != seam::Geteuid()) {
    seam::Close(handle);
    return "it belongs to " + RobotUserName(info.st_uid);
  }
  std::vector<std::string> names;
  int listing = seam::OpenAt(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing < 0 ? nullptr : seam::Fdopendir(listing);
  if (dir == nullptr && listing >= 0) seam::Close(listing);
  while (dir != nullptr) {
    struct dirent* entry = seam::Readdir(dir);
    if (entry == nullptr) break;
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  if (dir != nullptr) seam::Closedir(dir);
  for (const std::string& entry : names) seam::UnlinkAt(handle, entry.c_str(), 0);
  seam::Close(handle);
  seam::UnlinkAt(parent, name.c_str(), AT_REMOVEDIR);
  return std::string();
}

}  // namespace

int RobotRemoveStalePrivateFolders(const std::string& stem) {
  std::string base = TempBase();
  std::vector<std::string> stale;
  RobotListFolder(base, [&](const char* name, bool) {
    if (strncmp(name, stem.c_str(), stem.size()) != 0) return;
    char* end = nullptr;
    long process = strtol(name + stem.size(), &end, 10);
    if (end == name + stem.size() || *end != '.' || process <= 0 || process > INT_MAX) return;
    if (RobotProcessIsGone(static_cast<int>(process))) stale.emplace_back(name);
  });
  if (stale.empty()) return 0;
  int parent = seam::Open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return 0;
  int removed = 0;
  for (const std::string& name : stale) {
    std::string why = RemoveOwnFolder(parent, name);
    if (why.empty()) {
      ++removed;
    } else {
      WriteLogLine(kRobotProgram, "left " + base + "/" + CleanField(name, 200) +
                                      " alone: it is named like a folder of a dead robot's, but " + why);
    }
  }
  seam::Close(parent);
  return removed;
}

void RobotRemoveFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  std::string base = slash == 0 ? "/" : path.substr(0, slash);
  int parent = seam::Open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  RemoveOwnFolder(parent, path.substr(slash + 1));
  seam::Close(parent);
}
