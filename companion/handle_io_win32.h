// Whole reads and writes on an open handle, and its close, for every companion's Windows host,
// through the companions' Windows seam: a short transfer goes on, and a write that moves no
// byte is a full disk rather than a loop without end. Errors are Windows error codes.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <string>

// 0, or the error of the write that failed (ERROR_HANDLE_DISK_FULL for one that wrote nothing).
int WriteWhole(HANDLE handle, const char* data, size_t size);
// The same on standard output or error.
int WriteWholeStream(HANDLE handle, const char* data, size_t size);

// The bytes of an open disk file up to limit, into *bytes; *complete when they are all of it.
// 0, kHostNotADocument for a device or a pipe (nothing read: NUL, COM1 or a pipe could hold the
// run), or the read's error (then *bytes is empty).
int ReadDiskFile(HANDLE handle, size_t limit, std::string* bytes, bool* complete);

// Closes the handle; the error given, else the close's own.
int CloseKeepingError(HANDLE handle, int error);
