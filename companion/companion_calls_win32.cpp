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

BOOL Close(HANDLE handle) { return winsys::Close(handle); }
DWORD FileType(HANDLE handle) { return winsys::FileType(handle); }
BOOL FileInfo(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return winsys::FileInfo(handle, info);
}
HANDLE OpenToLook(const char* name) { return winsys::OpenToLook(name); }
HANDLE CreateInheritable(const char* name, DWORD access) {
  return winsys::CreateInheritable(name, access);
}
BOOL InheritableCopy(HANDLE handle, HANDLE* copy) { return winsys::InheritableCopy(handle, copy); }
BOOL ReadAt(HANDLE handle, void* buffer, DWORD size, DWORD* got, uint64_t offset) {
  return winsys::ReadAt(handle, buffer, size, got, offset);
}
BOOL WriteAt(HANDLE handle, const void* buffer, DWORD size, DWORD* put, uint64_t offset) {
  return winsys::WriteAt(handle, buffer, size, put, offset);
}
BOOL SeekEnd(HANDLE handle) { return winsys::SeekEnd(handle); }
BOOL LockByte(HANDLE handle, uint64_t offset) { return winsys::LockByte(handle, offset); }
BOOL UnlockByte(HANDLE handle, uint64_t offset) { return winsys::UnlockByte(handle, offset); }
BOOL Move(const char* from, const char* to, DWORD flags) { return winsys::Move(from, to, flags); }
BOOL HardLink(const char* name, const char* existing) { return winsys::HardLink(name, existing); }
HANDLE OpenProcessToWait(DWORD process) { return winsys::OpenProcessToWait(process); }
HANDLE MakeJob() { return winsys::MakeJob(); }
BOOL KillJobOnClose(HANDLE job) { return winsys::KillJobOnClose(job); }
BOOL AssignToJob(HANDLE job, HANDLE process) { return winsys::AssignToJob(job, process); }
BOOL Resume(HANDLE thread) { return winsys::Resume(thread); }
BOOL OnConsoleControl(PHANDLER_ROUTINE handler) { return winsys::OnConsoleControl(handler); }
void SleepMs(DWORD milliseconds) { winsys::SleepMs(milliseconds); }
void PauseMs(DWORD milliseconds) { winsys::PauseMs(milliseconds); }
DWORD ProcessId() { return winsys::ProcessId(); }
int64_t Counter() { return winsys::Counter(); }
void LocalNow(SYSTEMTIME* parts) { winsys::LocalNow(parts); }

}  // namespace winseam
