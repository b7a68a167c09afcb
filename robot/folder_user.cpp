// The folder's owner writes the folder: the robot's user, decided once per run.
#include "robot/folder_user.h"

#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/robot_host.h"

namespace {

// Compares the robot's user with the netmail folder's owner and goes on unchanged, switches to the
// owner when run as root, or warns.
constexpr unsigned kRoot = 0;
constexpr unsigned kGroupWrite = 0020;
constexpr unsigned kReplyMode = 0644;

}  // namespace

FolderUser TakeTheFolderOwnersPlace(const std::string& folder) {
  FolderUser result;
  FolderOwner owner = RobotFolderOwner(folder);
  if (owner.error != 0) return result;  // taking the lock tells what is wrong with the folder
  // Set before the users are compared, so every later return carries it: a folder of mode 0775
  // gives 0664, one of 0755 leaves 0644.
  result.replyMode = kReplyMode | (owner.mode & kGroupWrite);
  unsigned me = RobotUser();
  if (me == owner.user) return result;
  if (me == kRoot) {
    if (int error = RobotBecome(owner.user, owner.group); error != 0) {
      WriteLogLine(kRobotProgram, "cannot become " + RobotUserName(owner.user) +
                                      ", the owner of the netmail folder " + folder + ": " +
                                      RobotErrorText(error));
      // Only this failure stops the run; going on would leave the robot, and quorin after it,
      // running as root.
      result.ok = false;
    }
    return result;
  }
  // Reached only by a user who is neither root nor the owner; ok stays true, so the run continues.
  WriteLogLine(kRobotProgram,
               "warning: running as " + RobotUserName(me) + ", but the netmail folder " + folder +
                   " belongs to " + RobotUserName(owner.user) +
                   ": the tosser may not be able to mark the replies Sent; run the robot as " +
                   RobotUserName(owner.user));
  return result;
}
