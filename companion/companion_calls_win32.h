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

inline BOOL Close(HANDLE handle) { return ::CloseHandle(handle); }
// The file's kind (FILE_TYPE_DISK for a file on a disk) and its identity, size and times.
inline DWORD FileType(HANDLE handle) { return ::GetFileType(handle); }
inline BOOL FileInfo(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return ::GetFileInformationByHandle(handle, info);
}
// Opens name only to look at its identity and times: no access, every other opener let in.
inline HANDLE OpenToLook(const char* name) {
  return CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
// A handle a child inherits, on name (NUL for a stream it is not to have).
inline HANDLE CreateInheritable(const char* name, DWORD access) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                     0, nullptr);
}
// An inheritable copy of one of this process's handles.
inline BOOL InheritableCopy(HANDLE handle, HANDLE* copy) {
  return ::DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS);
}
// Reads or writes at offset of the file, whatever its file pointer says.
inline BOOL ReadAt(HANDLE handle, void* buffer, DWORD size, DWORD* got, uint64_t offset) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ::ReadFile(handle, buffer, size, got, &where);
}
inline BOOL WriteAt(HANDLE handle, const void* buffer, DWORD size, DWORD* put, uint64_t offset) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ::WriteFile(handle, buffer, size, put, &where);
}
// Moves the file pointer to the end, where the next Write appends.
inline BOOL SeekEnd(HANDLE handle) {
  LARGE_INTEGER none = {};
  return SetFilePointerEx(handle, none, nullptr, FILE_END);
}
// An exclusive lock of the one byte at offset, failing at once (ERROR_LOCK_VIOLATION) while
// another holds it; and its release.
inline BOOL LockByte(HANDLE handle, uint64_t offset) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where);
}
inline BOOL UnlockByte(HANDLE handle, uint64_t offset) {
  OVERLAPPED where = {};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return UnlockFileEx(handle, 0, 1, 0, &where);
}
inline BOOL Move(const char* from, const char* to, DWORD flags) {
  return MoveFileExA(from, to, flags);
}
inline BOOL HardLink(const char* name, const char* existing) {
  return CreateHardLinkA(name, existing, nullptr);
}
// A handle to wait for another process's end with; nullptr when there is none.
inline HANDLE OpenProcessToWait(DWORD process) {
  return ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
}
// The job's calls: one whose processes all end when its last handle is closed, a suspended
// child put in it, and the child's thread let run.
inline HANDLE MakeJob() { return CreateJobObjectA(nullptr, nullptr); }
inline BOOL KillJobOnClose(HANDLE job) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}
inline BOOL AssignToJob(HANDLE job, HANDLE process) {
  return ::AssignProcessToJobObject(job, process);
}
inline BOOL Resume(HANDLE thread) { return ::ResumeThread(thread) != static_cast<DWORD>(-1); }
inline BOOL OnConsoleControl(PHANDLER_ROUTINE handler) {
  return SetConsoleCtrlHandler(handler, TRUE);
}
inline void SleepMs(DWORD milliseconds) { ::Sleep(milliseconds); }
// The control file's wait for a freshly written file to settle, counted apart from the
// companions' own waits (whether the file was fresh depends on the machine's speed).
inline void PauseMs(DWORD milliseconds) { ::Sleep(milliseconds); }
inline DWORD ProcessId() { return GetCurrentProcessId(); }
// A counter that moves fast, for names no other process picks at the same moment.
inline int64_t Counter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}
inline void LocalNow(SYSTEMTIME* parts) { GetLocalTime(parts); }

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

BOOL Close(HANDLE handle);
DWORD FileType(HANDLE handle);
BOOL FileInfo(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info);
HANDLE OpenToLook(const char* name);
HANDLE CreateInheritable(const char* name, DWORD access);
BOOL InheritableCopy(HANDLE handle, HANDLE* copy);
BOOL ReadAt(HANDLE handle, void* buffer, DWORD size, DWORD* got, uint64_t offset);
BOOL WriteAt(HANDLE handle, const void* buffer, DWORD size, DWORD* put, uint64_t offset);
BOOL SeekEnd(HANDLE handle);
BOOL LockByte(HANDLE handle, uint64_t offset);
BOOL UnlockByte(HANDLE handle, uint64_t offset);
BOOL Move(const char* from, const char* to, DWORD flags);
BOOL HardLink(const char* name, const char* existing);
HANDLE OpenProcessToWait(DWORD process);
HANDLE MakeJob();
BOOL KillJobOnClose(HANDLE job);
BOOL AssignToJob(HANDLE job, HANDLE process);
BOOL Resume(HANDLE thread);
BOOL OnConsoleControl(PHANDLER_ROUTINE handler);
void SleepMs(DWORD milliseconds);
void PauseMs(DWORD milliseconds);
DWORD ProcessId();
int64_t Counter();
void LocalNow(SYSTEMTIME* parts);

}  // namespace winseam
