// The system calls of the companions' host files on Windows, called as winseam::<call>. The
// products link companion_calls_win32.cpp, which makes each call through winsys::, the system's
// own; a test build links a fault injector in its place. Host files call winseam:: only. Names
// are bytes in the system's ANSI code page, as quorin.exe takes them.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

// The error of the call that failed as a number; never 0, which would read as success.
inline int LastWindowsError() {
  DWORD error = GetLastError();
  return error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

namespace winsys {

inline HANDLE Create(const char* name, DWORD access, DWORD share, DWORD disposition,
                         DWORD flags) {
  return CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
}
inline BOOL Read(HANDLE handle, void* buffer, DWORD size, DWORD* got) {
  return ::ReadFile(handle, buffer, size, got, nullptr);
}
inline BOOL Write(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  return ::WriteFile(handle, buffer, size, put, nullptr);
}
// A write to standard output or error, apart from the writes of files.
inline BOOL WriteStream(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  return ::WriteFile(handle, buffer, size, put, nullptr);
}
inline BOOL Flush(HANDLE handle) { return ::FlushFileBuffers(handle); }
// Cuts or extends the file to size; the file pointer is left there.
inline BOOL CutAt(HANDLE handle, int64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = size;
  return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}
inline BOOL SizeOf(HANDLE handle, int64_t* size) {
  LARGE_INTEGER got;
  if (!GetFileSizeEx(handle, &got)) return FALSE;
  *size = got.QuadPart;
  return TRUE;
}
inline DWORD Attributes(const char* name) { return GetFileAttributesA(name); }
// The time the file or folder was last written.
inline BOOL WrittenTime(const char* name, FILETIME* written) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return FALSE;
  *written = data.ftLastWriteTime;
  return TRUE;
}
inline DWORD FullPath(const char* name, DWORD size, char* out) {
  return GetFullPathNameA(name, size, out, nullptr);
}
inline BOOL Delete(const char* name) { return DeleteFileA(name); }
inline BOOL MakeFolder(const char* name) { return CreateDirectoryA(name, nullptr); }
inline BOOL RemoveFolder(const char* name) { return RemoveDirectoryA(name); }
inline HANDLE FindFirst(const char* pattern, WIN32_FIND_DATAA* found) {
  return FindFirstFileA(pattern, found);
}
inline BOOL FindNext(HANDLE search, WIN32_FIND_DATAA* found) {
  return FindNextFileA(search, found);
}
inline BOOL FindEnd(HANDLE search) { return ::FindClose(search); }
inline DWORD TempPath(DWORD size, char* out) { return GetTempPathA(size, out); }
inline HANDLE StdHandle(DWORD which) { return ::GetStdHandle(which); }
// A pipe whose ends are not inherited; the child's end is handed on by name alone.
inline BOOL MakePipe(HANDLE* read, HANDLE* write) {
  return ::CreatePipe(read, write, nullptr, 0);
}
inline BOOL PeekPipe(HANDLE pipe, DWORD* available) {
  return ::PeekNamedPipe(pipe, nullptr, 0, nullptr, available, nullptr);
}
// Starts the command line's program with the handles of startup's list only, suspended: it
// runs once its caller has put it in a job and resumed its thread.
inline BOOL StartProcess(char* commandLine, STARTUPINFOEXA* startup,
                          PROCESS_INFORMATION* process) {
  return CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED, nullptr, nullptr,
                        &startup->StartupInfo, process);
}
inline DWORD Wait(HANDLE handle, DWORD milliseconds) {
  return ::WaitForSingleObject(handle, milliseconds);
}
inline BOOL Terminate(HANDLE process, UINT code) {
  return ::TerminateProcess(process, code);
}
inline BOOL ExitCode(HANDLE process, DWORD* code) {
  return ::GetExitCodeProcess(process, code);
}
// Milliseconds of a clock that never goes back.
inline uint64_t TickMs() { return GetTickCount64(); }
inline FILETIME Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return now;
}

}  // namespace winsys

namespace winseam {

HANDLE Create(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags);
BOOL Read(HANDLE handle, void* buffer, DWORD size, DWORD* got);
BOOL Write(HANDLE handle, const void* buffer, DWORD size, DWORD* put);
BOOL WriteStream(HANDLE handle, const void* buffer, DWORD size, DWORD* put);
BOOL Flush(HANDLE handle);
BOOL CutAt(HANDLE handle, int64_t size);
BOOL SizeOf(HANDLE handle, int64_t* size);
DWORD Attributes(const char* name);
BOOL WrittenTime(const char* name, FILETIME* written);
DWORD FullPath(const char* name, DWORD size, char* out);
BOOL Delete(const char* name);
BOOL MakeFolder(const char* name);
BOOL RemoveFolder(const char* name);
HANDLE FindFirst(const char* pattern, WIN32_FIND_DATAA* found);
BOOL FindNext(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindEnd(HANDLE search);
DWORD TempPath(DWORD size, char* out);
HANDLE StdHandle(DWORD which);
BOOL MakePipe(HANDLE* read, HANDLE* write);
BOOL PeekPipe(HANDLE pipe, DWORD* available);
BOOL StartProcess(char* commandLine, STARTUPINFOEXA* startup, PROCESS_INFORMATION* process);
DWORD Wait(HANDLE handle, DWORD milliseconds);
BOOL Terminate(HANDLE process, UINT code);
BOOL ExitCode(HANDLE process, DWORD* code);
uint64_t TickMs();
FILETIME Now();

}  // namespace winseam
