// Whole reads and writes on an open descriptor, for every companion's POSIX host, through the
// companions' seam: a short transfer goes on, EINTR is tried again, and a write that moves no
// byte is an I/O error rather than a loop without end.
#pragma once

#include <sys/types.h>

#include <cstddef>

// 0, or the error of the write that failed (EIO for one that wrote nothing).
int WriteFully(int handle, const char* data, size_t size);
int WriteFullyAt(int handle, const char* data, size_t size, off_t offset);

// The bytes read until the buffer is full or the file ends, or -1 with errno set.
ssize_t ReadUpTo(int handle, char* buffer, size_t size);
ssize_t ReadUpToAt(int handle, char* buffer, size_t size, off_t offset);

// Closes the descriptor; the error given, else the close's own.
int CloseKeepingError(int handle, int error);
