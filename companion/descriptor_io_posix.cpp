// Whole reads and writes on an open descriptor, through the companions' seam.
#include "companion/descriptor_io_posix.h"

#include <algorithm>
#include <cerrno>

#include "companion/companion_calls.h"

namespace {

// Moves size bytes by step(done), which transfers from offset done on.
template <typename Step>
int WholeWrite(size_t size, Step step) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

template <typename Step>
ssize_t WholeRead(size_t size, Step step) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

int WriteFully(int handle, const char* data, size_t size) {
  return WholeWrite(size, [&](size_t done) { return seam::Write(handle, data + done, size - done); });
}

int WriteFullyAt(int handle, const char* data, size_t size, off_t offset) {
  return WholeWrite(size, [&](size_t done) {
    return seam::Pwrite(handle, data + done, size - done, offset + static_cast<off_t>(done));
  });
}

ssize_t ReadUpTo(int handle, char* buffer, size_t size) {
  return WholeRead(size, [&](size_t done) { return seam::Read(handle, buffer + done, size - done); });
}

ssize_t ReadUpToAt(int handle, char* buffer, size_t size, off_t offset) {
  return WholeRead(size, [&](size_t done) {
    return seam::Pread(handle, buffer + done, size - done, offset + static_cast<off_t>(done));
  });
}

int ReadRegularFile(int handle, size_t limit, std::string* bytes, bool* complete) {
  *complete = false;
  struct stat info;
  if (seam::Fstat(handle, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  uint64_t size = static_cast<uint64_t>(std::max<off_t>(info.st_size, 0));
  // One byte more than the limit tells a file of exactly the limit from a longer one.
  size_t room = static_cast<size_t>(std::min<uint64_t>(size, limit)) + 1;
  size_t got = 0;
  int error = 0;
  for (;;) {
    bytes->resize(room);
    ssize_t n = ReadUpTo(handle, bytes->data() + got, room - got);
    if (n < 0) {
      error = errno;
      got = 0;
      break;
    }
    got += static_cast<size_t>(n);
    if (got < room || room > limit) break;
    room = std::min(room * 2, limit + 1);
  }
  *complete = error == 0 && got <= limit;
  bytes->resize(got > limit ? limit : got);
  return error;
}

int ReadRegularFileAt(const std::string& path, int openFlags, size_t limit, std::string* bytes,
                      bool* complete) {
  *complete = false;
  int handle = seam::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | openFlags);
  if (handle < 0) return errno;
  int error = ReadRegularFile(handle, limit, bytes, complete);
  seam::Close(handle);
  return error;
}

int CloseKeepingError(int handle, int error) {
  if (seam::Close(handle) != 0 && error == 0) error = errno;
  return error;
}
