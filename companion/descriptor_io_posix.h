// Whole reads and writes on an open descriptor (and a whole file read by its path), for every
// companion's POSIX host, through the
// companions' seam: a short transfer goes on, EINTR is tried again, and a write that moves no
// byte is an I/O error rather than a loop without end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// 0, or the error of the write that failed (EIO for one that wrote nothing).
int WriteFully(int handle, const char* data, size_t size);
int WriteFullyAt(int handle, const char* data, size_t size, off_t offset);

// The bytes read until the buffer is full or the file ends, or -1 with errno set.
ssize_t ReadUpTo(int handle, char* buffer, size_t size);
ssize_t ReadUpToAt(int handle, char* buffer, size_t size, off_t offset);

// The bytes of an open regular file up to limit, into *bytes; *complete when they are all of
// it. The room starts at the file's size and grows while the file turns out longer, so that a
// small file never costs a buffer of the limit. 0, EISDIR for a folder, EINVAL for another
// kind of file (nothing read: a FIFO or a device could hold the run), or the system's error
// (then *bytes is empty).
int ReadRegularFile(int handle, size_t limit, std::string* bytes, bool* complete);
// The same for the file at path, opened for reading without waiting on a FIFO, with openFlags
// more (O_NOFOLLOW, for one that must not be a link).
int ReadRegularFileAt(const std::string& path, int openFlags, size_t limit, std::string* bytes,
                      bool* complete);

// Closes the descriptor; the error given, else the close's own.
int CloseKeepingError(int handle, int error);
