// The look at the control file on POSIX systems: stat, through the companions' seam; its
// failure is that of a file that is not there.
#include "companion/control_file_watch.h"

#include <cerrno>

#include "companion/companion_calls.h"

namespace {

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

ControlFileLook LookAtControlFile(const std::string& path) {
  ControlFileLook look;
  struct stat info;
  if (seam::Stat(path.c_str(), &info) != 0) {
    look.state.error = errno;
  } else {
    look.state.device = static_cast<uint64_t>(info.st_dev);
    look.state.inode = static_cast<uint64_t>(info.st_ino);
    look.state.size = static_cast<uint64_t>(info.st_size);
    look.state.modified = Nanoseconds(info.st_mtim);
    look.state.changed = Nanoseconds(info.st_ctim);
  }
  look.now = seam::WallClockNs();
  return look;
}

void PauseForControlFile(int64_t milliseconds) { seam::PauseMs(milliseconds); }
