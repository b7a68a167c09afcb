// The busy notes of dead robots, found beside the tosser's busy file and removed.
#include "robot/busy_leftovers.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "robot/robot_host.h"

namespace {

// The process id in name when it is "<stem>.<decimal>", else 0.
int ProcessOfNote(const std::string& name, const std::string& stem) {
  if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.') {
    return 0;
  }
  const char* digits = name.c_str() + stem.size() + 1;
  if (strspn(digits, "0123456789") != strlen(digits) || digits[0] == '0') return 0;
  long process = strtol(digits, nullptr, 10);
  return process > 0 && process <= INT_MAX ? static_cast<int>(process) : 0;
}

}  // namespace

void RemoveDeadBusyNotes(const std::string& busyFile,
                         const std::function<void(const std::string& line)>& log) {
  size_t slash = busyFile.rfind('/');
  std::string folder = slash == std::string::npos ? "./" : busyFile.substr(0, slash + 1);
  std::string stem = slash == std::string::npos ? busyFile : busyFile.substr(slash + 1);
  std::vector<std::pair<std::string, int>> notes;
  RobotListFolder(folder, [&](const char* name, bool maybeFile) {
    int process = maybeFile ? ProcessOfNote(name, stem) : 0;
    if (process != 0) notes.emplace_back(folder + name, process);
  });
  for (const auto& [path, process] : notes) {
    FileRead held = RobotReadFile(path, kMaxBusyNote);
    if (held.error != 0 || held.notAFile || held.bytes != std::to_string(process) + "\n") continue;
    if (!RobotProcessIsGone(process) || RobotRemoveFile(path) != 0) continue;
    log("removed " + path + ", the note of a robot (process " + std::to_string(process) +
        ") that was killed while it took the tosser's busy file");
  }
}
