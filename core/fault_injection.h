// Test builds only: the host layer's file system calls, routed through a fault injector that
// can make the N-th call of one kind fail the way the system does. The product never has it.
//
//   QUORIN_FAULT=<kind>:<N>:<what>   kind: open, read, pread, write, ftruncate or close
//                                    what: an error name (EIO, ENOSPC, EFBIG, EACCES, EINTR...)
//                                          or "short" (a write that takes half its bytes)
//   QUORIN_FAULT_LOG=<file>          each injected fault appends "<kind> <N> <what> <path>"
//   QUORIN_FAULT_COUNTS=<file>       each call rewrites the per-kind call counts there
#pragma once

#include <sys/types.h>

int SysOpen(const char* name, int flags);
ssize_t SysRead(int handle, void* buffer, size_t size);
ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset);
ssize_t SysWrite(int handle, const void* buffer, size_t size);
int SysFtruncate(int handle, off_t size);
int SysClose(int handle);
