// The Windows host layer's system calls as the product makes them: each one directly.
#include "core/host_win32_calls.h"

HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes) {
  return CreateFileA(name, access, share, nullptr, OPEN_EXISTING, attributes, nullptr);
}
BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  return ReadFile(handle, buffer, size, got, where);
}
BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                  OVERLAPPED* where) {
  return WriteFile(handle, buffer, size, put, where);
}
HANDLE SysGetStdHandle(DWORD which) { return GetStdHandle(which); }
