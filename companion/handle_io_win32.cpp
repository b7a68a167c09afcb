// Whole reads and writes on an open handle, through the companions' Windows seam.
#include "companion/handle_io_win32.h"

#include <algorithm>

#include "companion/companion_calls_win32.h"
#include "core/host.h"

namespace {

// The most one call moves: a DWORD counts it, and a smaller step keeps a pipe's writer going.
constexpr size_t kMostPerCall = 1u << 20;

// Moves size bytes by step(done, want, &put), which transfers want bytes from offset done on.
template <typename Step>
int WholeWrite(size_t size, Step step) {
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(std::min(size - done, kMostPerCall));
    if (!step(done, want, &put)) return LastWindowsError();
    if (put == 0) return ERROR_HANDLE_DISK_FULL;
    done += put;
  }
  return 0;
}

// Reads until the buffer is full or the file ends, *got the bytes read; false on a failed read.
bool ReadUpTo(HANDLE handle, std::string& buffer, size_t* got) {
  size_t done = 0;
  while (done < buffer.size()) {
    DWORD n = 0;
    DWORD want = static_cast<DWORD>(std::min(buffer.size() - done, kMostPerCall));
    if (!winseam::Read(handle, buffer.data() + done, want, &n)) return false;
    if (n == 0) break;
    done += n;
  }
  *got = done;
  return true;
}

}  // namespace

int WriteWhole(HANDLE handle, const char* data, size_t size) {
  return WholeWrite(size, [&](size_t done, DWORD want, DWORD* put) {
    return winseam::Write(handle, data + done, want, put);
  });
}

int WriteWholeStream(HANDLE handle, const char* data, size_t size) {
  return WholeWrite(size, [&](size_t done, DWORD want, DWORD* put) {
    return winseam::WriteStream(handle, data + done, want, put);
  });
}

int ReadDiskFile(HANDLE handle, size_t limit, std::string* bytes, bool* complete) {
  *complete = false;
  if (winseam::FileType(handle) != FILE_TYPE_DISK) return kHostNotADocument;
  // One byte more than the limit tells a file of exactly the limit from a longer one.
  bytes->resize(limit + 1);
  size_t got = 0;
  int error = ReadUpTo(handle, *bytes, &got) ? 0 : LastWindowsError();
  *complete = error == 0 && got <= limit;
  bytes->resize(error != 0 ? 0 : (got > limit ? limit : got));
  return error;
}

int CloseKeepingError(HANDLE handle, int error) {
  if (!winseam::Close(handle) && error == 0) error = LastWindowsError();
  return error;
}
