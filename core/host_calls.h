// The system calls through which the POSIX host layer reads and changes files. A test build
// can route them through a fault injector; the product calls the system directly.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#if defined(QUORIN_FAULT_INJECTION)
#include "core/fault_injection.h"
#else
inline int SysOpen(const char* name, int flags) { return open(name, flags); }
inline ssize_t SysRead(int handle, void* buffer, size_t size) { return read(handle, buffer, size); }
inline ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset) {
  return pread(handle, buffer, size, offset);
}
inline ssize_t SysWrite(int handle, const void* buffer, size_t size) {
  return write(handle, buffer, size);
}
inline int SysFtruncate(int handle, off_t size) { return ftruncate(handle, size); }
inline int SysClose(int handle) { return close(handle); }
inline int SysFlock(int handle, int operation) { return flock(handle, operation); }
inline int SysFcntlLock(int handle, int command, struct flock* lock) {
  return fcntl(handle, command, lock);
}
inline ssize_t SysReadlink(const char* name, char* buffer, size_t size) {
  return readlink(name, buffer, size);
}
#endif
