// The system calls through which the Windows host layer opens, reads and writes files and finds
// its standard output. A test build can route them through a fault injector
// (fault_injection_win32.cpp); the product calls the system directly.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#if defined(QUORIN_FAULT_INJECTION)
HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes);
BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where);
BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put, OVERLAPPED* where);
HANDLE SysGetStdHandle(DWORD which);
#else
inline HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes) {
  return CreateFileA(name, access, share, nullptr, OPEN_EXISTING, attributes, nullptr);
}
inline BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  return ReadFile(handle, buffer, size, got, where);
}
inline BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                         OVERLAPPED* where) {
  return WriteFile(handle, buffer, size, put, where);
}
inline HANDLE SysGetStdHandle(DWORD which) { return GetStdHandle(which); }
#endif
