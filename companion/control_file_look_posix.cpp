// The look at the control file on POSIX systems: stat. It is called straight, not through the
// companions' seam, so that the fault plans, which count the companions' own calls, stay as
// they are; its failure is that of a file that is not there.
#include "companion/control_file_watch.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>

namespace {

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

ControlFileLook LookAtControlFile(const std::string& path) {
  ControlFileLook look;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    look.state.error = errno;
  } else {
    look.state.device = static_cast<uint64_t>(info.st_dev);
    look.state.inode = static_cast<uint64_t>(info.st_ino);
    look.state.size = static_cast<uint64_t>(info.st_size);
    look.state.modified = Nanoseconds(info.st_mtim);
    look.state.changed = Nanoseconds(info.st_ctim);
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  look.now = Nanoseconds(now);
  return look;
}

void PauseForControlFile(int64_t milliseconds) {
  struct timespec pause = {static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}
