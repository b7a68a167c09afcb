// The Windows calls of the robot's host that can fail in ways Wine cannot be made to give (a
// flush that fails, a name taken, a lock refused). A test build routes them through a fault
// injector (robot_faults_win32.cpp); the product calls the system directly.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#if defined(QUORIN_ROBOT_FAULTS)
HANDLE RobotSysCreateFile(const char* name, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags);
BOOL RobotSysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where);
BOOL RobotSysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                       OVERLAPPED* where);
BOOL RobotSysFlushFileBuffers(HANDLE handle);
BOOL RobotSysSetEndOfFile(HANDLE handle);
BOOL RobotSysLockFileEx(HANDLE handle, OVERLAPPED* where);
BOOL RobotSysMoveFileEx(const char* from, const char* to, DWORD flags);
BOOL RobotSysCreateHardLink(const char* name, const char* existing);
HANDLE RobotSysFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found);
BOOL RobotSysFindNextFile(HANDLE search, WIN32_FIND_DATAA* found);
BOOL RobotSysCreateDirectory(const char* name);
#else
inline HANDLE RobotSysCreateFile(const char* name, DWORD access, DWORD share, DWORD disposition,
                                 DWORD flags) {
  return CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
}
inline BOOL RobotSysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got,
                             OVERLAPPED* where) {
  return ReadFile(handle, buffer, size, got, where);
}
inline BOOL RobotSysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                              OVERLAPPED* where) {
  return WriteFile(handle, buffer, size, put, where);
}
inline BOOL RobotSysFlushFileBuffers(HANDLE handle) { return FlushFileBuffers(handle); }
inline BOOL RobotSysSetEndOfFile(HANDLE handle) { return SetEndOfFile(handle); }
// An exclusive lock of one byte at `where`, failing at once (ERROR_LOCK_VIOLATION) while another
// holds it.
inline BOOL RobotSysLockFileEx(HANDLE handle, OVERLAPPED* where) {
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, where);
}
inline BOOL RobotSysMoveFileEx(const char* from, const char* to, DWORD flags) {
  return MoveFileExA(from, to, flags);
}
inline BOOL RobotSysCreateHardLink(const char* name, const char* existing) {
  return CreateHardLinkA(name, existing, nullptr);
}
inline HANDLE RobotSysFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found) {
  return FindFirstFileA(pattern, found);
}
inline BOOL RobotSysFindNextFile(HANDLE search, WIN32_FIND_DATAA* found) {
  return FindNextFileA(search, found);
}
inline BOOL RobotSysCreateDirectory(const char* name) { return CreateDirectoryA(name, nullptr); }
#endif
