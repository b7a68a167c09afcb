// The POSIX host layer's system calls as the product makes them: each one directly.
#include "core/host_calls.h"

#include <sys/file.h>
#include <unistd.h>

// Results and errno pass through untouched, so repeating a call after EINTR is left to the caller;
// SysOpen hands over no mode, so flags must not include O_CREAT.
int SysOpen(const char* name, int flags) { return open(name, flags); }
ssize_t SysRead(int handle, void* buffer, size_t size) { return read(handle, buffer, size); }
ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset) {
  return pread(handle, buffer, size, offset);
}
ssize_t SysWrite(int handle, const void* buffer, size_t size) {
  return write(handle, buffer, size);
}
int SysFtruncate(int handle, off_t size) { return ftruncate(handle, size); }
int SysClose(int handle) { return close(handle); }
int SysFlock(int handle, int operation) { return flock(handle, operation); }
// For F_OFD_SETLKW, l_pid must be 0, or Linux answers EINVAL, which LockWholeFile takes as
// unsupported.
int SysFcntlLock(int handle, int command, struct flock* lock) {
  return fcntl(handle, command, lock);
}
// Stores no terminating zero and cuts a long target silently: a count equal to size may mean
// truncation.
ssize_t SysReadlink(const char* name, char* buffer, size_t size) {
  return readlink(name, buffer, size);
}
