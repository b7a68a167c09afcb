// Test builds only: the host layer's file system calls, routed through a fault injector that
// can make the N-th call of one kind fail the way the system does. The product never has it.
//
//   QUORIN_FAULT=<kind>:<N>:<what>[,...]   up to four faults, each:
//                                    kind: open, read, pread, write, ftruncate, close, flock,
//                                          fcntl (a record lock) or readlink
//                                    what: an error name (EIO, ENOSPC, EFBIG, EACCES, EINTR...),
//                                          "short" (a write that takes half its bytes) or
//                                          "eof" (a read that finds the data ended)
//   QUORIN_FAULT_LOG=<file>          each injected fault appends "<kind> <N> <what> <path>"
//   QUORIN_FAULT_COUNTS=<file>       each call rewrites the per-kind call counts there
#pragma once

#include <fcntl.h>
#include <sys/types.h>

int SysOpen(const char* name, int flags);
ssize_t SysRead(int handle, void* buffer, size_t size);
ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset);
ssize_t SysWrite(int handle, const void* buffer, size_t size);
int SysFtruncate(int handle, off_t size);
int SysClose(int handle);
int SysFlock(int handle, int operation);
int SysFcntlLock(int handle, int command, struct flock* lock);
ssize_t SysReadlink(const char* name, char* buffer, size_t size);
