// The system calls through which the Windows host layer opens, reads and writes files and finds
// its standard output. The product links host_calls_win32.cpp, which makes each call directly;
// a test build links a fault injector in its place.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes);
BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where);
BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put, OVERLAPPED* where);
HANDLE SysGetStdHandle(DWORD which);
