// The robot's Windows calls as the product makes them: each one directly.
#include "robot/robot_win32_calls.h"

// Thin forwards to the Win32 ANSI file calls that fix the arguments callers cannot vary and return
// the raw result, so the error must be read with GetLastError before another call replaces it.
HANDLE RobotSysCreateFile(const char* name, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags) {
  return CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
}
// On a synchronous handle, `where` sets the offset, and a read starting at the end fails with
// ERROR_HANDLE_EOF instead of succeeding with 0 bytes.
BOOL RobotSysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  return ReadFile(handle, buffer, size, got, where);
}
BOOL RobotSysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                       OVERLAPPED* where) {
  return WriteFile(handle, buffer, size, put, where);
}
BOOL RobotSysFlushFileBuffers(HANDLE handle) { return FlushFileBuffers(handle); }
// Cuts or extends the file at the handle's current file pointer, so position that first.
BOOL RobotSysSetEndOfFile(HANDLE handle) { return SetEndOfFile(handle); }
// An exclusive lock of one byte at `where`, failing at once (ERROR_LOCK_VIOLATION) while another
// holds it.
BOOL RobotSysLockFileEx(HANDLE handle, OVERLAPPED* where) {
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, where);
}
// Without MOVEFILE_REPLACE_EXISTING in `flags`, an existing `to` makes the move fail.
BOOL RobotSysMoveFileEx(const char* from, const char* to, DWORD flags) {
  return MoveFileExA(from, to, flags);
}
BOOL RobotSysCreateHardLink(const char* name, const char* existing) {
  return CreateHardLinkA(name, existing, nullptr);
}
HANDLE RobotSysFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found) {
  return FindFirstFileA(pattern, found);
}
// FALSE also means the normal end of the listing, told apart by ERROR_NO_MORE_FILES.
BOOL RobotSysFindNextFile(HANDLE search, WIN32_FIND_DATAA* found) {
  return FindNextFileA(search, found);
}
BOOL RobotSysCreateDirectory(const char* name) { return CreateDirectoryA(name, nullptr); }
