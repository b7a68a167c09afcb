// The Windows calls of the robot's host that can fail in ways Wine cannot be made to give (a
// flush that fails, a name taken, a lock refused). The product links robot_calls_win32.cpp,
// which makes each call directly; a test build links a fault injector in its place.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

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
