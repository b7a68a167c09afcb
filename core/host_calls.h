// The system calls through which the POSIX host layer reads and changes files. The product links
// host_calls_posix.cpp, which makes each call directly; a test build links a fault injector in
// its place.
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
