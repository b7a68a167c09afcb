// The busy stamps and the busy file of dead robots, found beside the tosser's busy file and
// removed.
#include "robot/busy_leftovers.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "companion/full_path.h"
#include "robot/robot_host.h"

namespace {

// The process id in name when it is "<stem>.<decimal>", else 0.
int ProcessOfStamp(const std::string& name, const std::string& stem) {
  if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.') {
    return 0;
  }
  const char* digits = name.c_str() + stem.size() + 1;
  if (strspn(digits, "0123456789") != strlen(digits) || digits[0] == '0') return 0;
  long process = strtol(digits, nullptr, 10);
  return process > 0 && process <= INT_MAX ? static_cast<int>(process) : 0;
}

// The robot's process whose stamp the file holds, "<decimal>\n"; 0 when it holds none.
int ProcessInStamp(const std::string& path) {
  FileRead held = RobotReadFile(path, kMaxBusyStamp);
  if (held.error != 0 || held.notAFile || !held.complete) return 0;
  for (int process = 0; const char c : held.bytes) {
    if (c == '\n') return held.bytes == std::to_string(process) + "\n" ? process : 0;
    if (c < '0' || c > '9' || process > (INT_MAX - 9) / 10) return 0;
    process = process * 10 + (c - '0');
  }
  return 0;
}

}  // namespace

void RemoveDeadBusyFile(const std::string& busyFile,
                        const std::function<void(const std::string& line)>& log) {
  int process = ProcessInStamp(busyFile);
  if (process <= 0 || process == RobotProcessId() || !RobotProcessIsGone(process)) return;
  if (RobotRemoveFile(busyFile) != 0) return;
  log("removed the tosser's busy file " + busyFile + " left by process " +
      std::to_string(process) + ", which is gone");
}

void RemoveDeadBusyStamps(const std::string& busyFile,
                         const std::function<void(const std::string& line)>& log) {
  // A full path: its folder is up to the last character that ends one ("\\" too on Windows).
  size_t end = busyFile.size();
  while (end > 0 && !EndsFolder(busyFile[end - 1])) --end;
  std::string folder = end == 0 ? "./" : busyFile.substr(0, end);
  std::string stem = busyFile.substr(end);
  std::vector<std::pair<std::string, int>> stamps;
  RobotListFolder(folder, [&](const char* name, bool maybeFile) {
    int process = maybeFile ? ProcessOfStamp(name, stem) : 0;
    if (process != 0) stamps.emplace_back(folder + name, process);
  });
  for (const auto& [path, process] : stamps) {
    if (ProcessInStamp(path) != process) continue;
    if (!RobotProcessIsGone(process) || RobotRemoveFile(path) != 0) continue;
    log("removed " + path + ", the busy stamp of a robot (process " + std::to_string(process) +
        ") that was killed while it took the tosser's busy file");
  }
}
