// The folder's owner writes the folder: the robot's user, decided once per run.
#include "robot/folder_user.h"

#include <cerrno>

#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/robot_host.h"

namespace {

// Compares the robot's user with the netmail folder's owner and goes on unchanged, switches to the
// owner when run as root, or warns.
constexpr unsigned kRoot = 0;
constexpr unsigned kGroupWrite = 0020;
constexpr unsigned kReplyMode = 0644;

// Root works as root only in a folder no other user could turn it away from.
bool RootMayWorkIn(const std::string& folder, const FolderOwner& owner) {
  if (owner.othersCanChange.empty()) return true;
  WriteLogLine(kRobotProgram,
               "refused: the netmail folder " + folder + " belongs to root, and " +
                   owner.othersCanChange +
                   ", so another user could turn a robot that runs as root to another folder; "
                   "give the folder to the tosser's user (the robot then becomes that user), or "
                   "let only root write every folder on its path");
  return false;
}

// Started as root, the folder is opened before anything else: a robot that cannot open it
// must not go on as root by its path.
bool RootOpened(const std::string& folder, int error) {
  if (error == 0) return true;
  WriteLogLine(kRobotProgram,
               error == ELOOP ? "refused: the netmail folder " + folder +
                                    " is a link, which a robot started as root does not follow; "
                                    "set MAILPATH to the folder itself"
                              : "cannot open the netmail folder " + folder + ": " +
                                    RobotErrorText(error));
  return false;
}

}  // namespace

FolderUser TakeTheFolderOwnersPlace(const std::string& folder) {
  FolderUser result;
  unsigned me = RobotUser();
  FolderOwner owner = RobotFolderOwner(folder);
  if (me == kRoot && !RootOpened(folder, owner.error)) result.ok = false;
  if (owner.error != 0) return result;  // taking the lock tells what is wrong with the folder
  result.replyMode = kReplyMode | (owner.mode & kGroupWrite);
  if (me == kRoot && owner.user == kRoot) result.ok = RootMayWorkIn(folder, owner);
  if (me == owner.user) return result;
  if (me == kRoot) {
    if (int error = RobotBecome(owner.user, owner.group); error != 0) {
      WriteLogLine(kRobotProgram, "cannot become " + RobotUserName(owner.user) +
                                      ", the owner of the netmail folder " + folder + ": " +
                                      RobotErrorText(error));
      result.ok = false;
    }
    return result;
  }
  WriteLogLine(kRobotProgram,
               "warning: running as " + RobotUserName(me) + ", but the netmail folder " + folder +
                   " belongs to " + RobotUserName(owner.user) +
                   ": the tosser may not be able to mark the replies Sent; run the robot as " +
                   RobotUserName(owner.user));
  return result;
}
