// The look at the control file on Windows: the file opened for no access with every sharing
// (so that no writer is kept out) and its information by handle. It calls the system straight,
// not through the companions' seam, so that the fault plans, which count the companions' own
// opens, stay as they are.
#include "companion/control_file_watch.h"

#include "companion/companion_calls_win32.h"

namespace {

// FILETIME counts 100 ns from 1601; the look counts nanoseconds from 1970.
constexpr int64_t kEpochDifference = 116444736000000000LL;

int64_t Nanoseconds(const FILETIME& t) {
  int64_t ticks = (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return (ticks - kEpochDifference) * 100;
}

}  // namespace

ControlFileLook LookAtControlFile(const std::string& path) {
  ControlFileLook look;
  HANDLE file = winseam::OpenToLook(path.c_str());
  BY_HANDLE_FILE_INFORMATION info;
  if (file == INVALID_HANDLE_VALUE) {
    look.state.error = LastWindowsError();
  } else if (!winseam::FileInfo(file, &info)) {
    look.state.error = LastWindowsError();
  } else {
    look.state.device = info.dwVolumeSerialNumber;
    look.state.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    look.state.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    look.state.modified = Nanoseconds(info.ftLastWriteTime);
  }
  if (file != INVALID_HANDLE_VALUE) winseam::Close(file);
  look.now = Nanoseconds(winseam::Now());
  return look;
}

void PauseForControlFile(int64_t milliseconds) {
  winseam::PauseMs(static_cast<DWORD>(milliseconds));
}
