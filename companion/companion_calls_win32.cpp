// The companions' Windows calls as the products make them: each one the system's own.
#include "companion/companion_calls_win32.h"

namespace winseam {

HANDLE Create(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return winsys::Create(name, access, share, disposition, flags);
}
BOOL Read(HANDLE handle, void* buffer, DWORD size, DWORD* got) {
  return winsys::Read(handle, buffer, size, got);
}
BOOL Write(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  return winsys::Write(handle, buffer, size, put);
}
BOOL WriteStream(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  return winsys::WriteStream(handle, buffer, size, put);
}
BOOL Flush(HANDLE handle) { return winsys::Flush(handle); }
BOOL CutAt(HANDLE handle, int64_t size) { return winsys::CutAt(handle, size); }
BOOL SizeOf(HANDLE handle, int64_t* size) { return winsys::SizeOf(handle, size); }
DWORD Attributes(const char* name) { return winsys::Attributes(name); }
BOOL WrittenTime(const char* name, FILETIME* written) { return winsys::WrittenTime(name, written); }
DWORD FullPath(const char* name, DWORD size, char* out) {
  return winsys::FullPath(name, size, out);
}
BOOL Delete(const char* name) { return winsys::Delete(name); }
BOOL MakeFolder(const char* name) { return winsys::MakeFolder(name); }
BOOL RemoveFolder(const char* name) { return winsys::RemoveFolder(name); }
HANDLE FindFirst(const char* pattern, WIN32_FIND_DATAA* found) {
  return winsys::FindFirst(pattern, found);
}
BOOL FindNext(HANDLE search, WIN32_FIND_DATAA* found) { return winsys::FindNext(search, found); }
BOOL FindEnd(HANDLE search) { return winsys::FindEnd(search); }
DWORD TempPath(DWORD size, char* out) { return winsys::TempPath(size, out); }
HANDLE StdHandle(DWORD which) { return winsys::StdHandle(which); }
BOOL MakePipe(HANDLE* read, HANDLE* write) { return winsys::MakePipe(read, write); }
BOOL PeekPipe(HANDLE pipe, DWORD* available) { return winsys::PeekPipe(pipe, available); }
BOOL StartProcess(char* commandLine, STARTUPINFOEXA* startup, PROCESS_INFORMATION* process) {
  return winsys::StartProcess(commandLine, startup, process);
}
DWORD Wait(HANDLE handle, DWORD milliseconds) { return winsys::Wait(handle, milliseconds); }
BOOL Terminate(HANDLE process, UINT code) { return winsys::Terminate(process, code); }
BOOL ExitCode(HANDLE process, DWORD* code) { return winsys::ExitCode(process, code); }
uint64_t TickMs() { return winsys::TickMs(); }
FILETIME Now() { return winsys::Now(); }

}  // namespace winseam
