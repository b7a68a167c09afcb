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

// Reads until the buffer is full or the file ends, *got the bytes read; false on a failed read
// (its error is the thread's last).
bool ReadUpTo(HANDLE handle, std::string& buffer, size_t* got);

// Closes the handle; the error given, else the close's own.
int CloseKeepingError(HANDLE handle, int error);
