// The robot's private folders under the temporary folder: made for quorin's answers, and
// those of dead runs removed, never through a link (private_folder_posix.h).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "companion/companion_calls.h"
#include "companion/log_line.h"
#include "companion/private_folder_posix.h"
#include "robot/command_line.h"
#include "robot/reply_part.h"
#include "robot/robot_host.h"

// Makes a run's private folder and removes those left by runs whose process is gone. The name ties
// the two together: stem, decimal process id, then a dot, so the form built here must stay the one
// RobotRemoveStalePrivateFolders parses.
int RobotMakePrivateFolder(const std::string& stem, std::string* path) {
  return MakePrivateFolder(TemporaryBase(), stem + std::to_string(RobotProcessId()) + ".", path);
}

namespace {

// Why a folder named like a dead robot's was left, for the log.
std::string WhyLeft(const FolderRemoval& removal) {
  switch (removal.left) {
    case FolderLeft::kNotAFolder:
      return "not a folder (a link or a file)";
    case FolderLeft::kCannotOpen:
      return "cannot be opened: " + ErrorText(removal.error);
    case FolderLeft::kCannotCheck:
      return "cannot be checked: " + ErrorText(removal.error);
    case FolderLeft::kAnotherUsers:
      return "it belongs to " + RobotUserName(removal.owner);
    case FolderLeft::kNo:
      // The empty reason that follows is what the caller counts as a removal.
      break;
  }
  return std::string();
}

}  // namespace

int RobotRemoveStalePrivateFolders(const std::string& stem) {
  std::string base = TemporaryBase();
  std::vector<std::string> stale;
  RobotListFolder(base, [&](const char* name, bool) {
    if (strncmp(name, stem.c_str(), stem.size()) != 0) return;
    char* end = nullptr;
    long process = strtol(name + stem.size(), &end, 10);
    // After the stem, "412.x" gives process 412, while ".x" (no digits) and "412" (no dot) are
    // passed over. The INT_MAX test must precede the cast below.
    if (end == name + stem.size() || *end != '.' || process <= 0 || process > INT_MAX) return;
    // Names are only collected here and removed after the listing, so the folder does not change
    // while it is read.
    if (RobotProcessIsGone(static_cast<int>(process))) stale.emplace_back(name);
  });
  if (stale.empty()) return 0;
  // Removals go through this one descriptor, so every name is looked up in the same folder.
  int parent = seam::Open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return 0;
  int removed = 0;
  for (const std::string& name : stale) {
    std::string why = WhyLeft(RemoveOwnFolderAt(parent, name));
    if (why.empty()) {
      ++removed;
    } else {
      // Control characters in a found name would garble the log line; CleanField drops them and
      // keeps at most 199 bytes.
      WriteLogLine(kRobotProgram, "left " + base + "/" + CleanField(name, 200) +
                                      " alone: it is named like a folder of a dead robot's, but " + why);
    }
  }
  seam::Close(parent);
  return removed;
}

void RobotRemoveFolder(const std::string& path) { RemoveOwnFolder(path); }
