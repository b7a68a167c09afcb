// Test builds only: the companions' Windows calls routed through a fault injector that makes the
// N-th call of one kind fail with the error Windows would give. The products never have it.
//
//   QUORIN_COMPANION_FAULT=<plan>   a plan as fault_plan.h reads it, whose words here are:
//     kind: a call of companion_calls_win32.h in lower case (create, write, writestream,
//           flush, cutat, makefolder, startprocess, exitcode, ...); "write" counts the writes
//           of files only, "writestream" those of standard output and error
//     what: an error name (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...); for write also "short"
//           (half the bytes taken), for stdhandle "none" (started without that handle), for
//           exitcode "crash" (the child ended with an access violation's status code), for
//           hardlink and move "arrive" (another program's file appears under the new name
//           just before the call, which is then made for real)
//   QUORIN_COMPANION_FAULT_LOG=<file>   each injected fault appends "<kind> <N> <what> <name>"
//                                       (a flush names the file it flushes)
#include <cstdlib>
#include <cstring>
#include <string>

#include "companion/companion_calls_win32.h"
#include "fault_plan.h"

namespace {

enum Kind {
  kCreate, kRead, kWrite, kWriteStream, kFlush, kCutAt, kSizeOf, kAttributes, kWrittenTime,
  kFullPath, kDelete, kMakeFolder, kRemoveFolder, kFindFirst, kFindNext, kTempPath, kStdHandle,
  kMakePipe, kPeekPipe, kStartProcess, kWait, kTerminate, kExitCode, kClose, kFileType,
  kFileInfo, kOpenToLook, kCreateInheritable, kInheritableCopy, kReadAt, kWriteAt, kSeekEnd,
  kLockByte, kMove, kHardLink, kOpenProcessToWait, kMakeJob, kKillJobOnClose, kAssignToJob,
  kResume, kOnConsoleControl, kSleepMs, kPauseMs, kKinds
};
const char* const kKindNames[kKinds] = {
    "create",    "read",      "write",     "writestream",  "flush",     "cutat",
    "sizeof",    "attributes", "writtentime", "fullpath",   "delete",    "makefolder",
    "removefolder", "findfirst", "findnext", "temppath",    "stdhandle", "makepipe",
    "peekpipe",  "startprocess", "wait",   "terminate",     "exitcode",  "close",
    "filetype",  "fileinfo",  "opentolook", "createinheritable", "inheritablecopy", "readat",
    "writeat",   "seekend",   "lockbyte",  "move",         "hardlink",  "openprocesstowait",
    "makejob",   "killjobonclose", "assigntojob", "resume", "onconsolecontrol", "sleepms",
    "pausems"};

struct ErrorName {
  const char* name;
  DWORD value;
};
const ErrorName kErrors[] = {
    {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED},
    {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND},
    {"ERROR_PATH_NOT_FOUND", ERROR_PATH_NOT_FOUND},
    {"ERROR_FILE_EXISTS", ERROR_FILE_EXISTS},
    {"ERROR_ALREADY_EXISTS", ERROR_ALREADY_EXISTS},
    {"ERROR_DISK_FULL", ERROR_DISK_FULL},
    {"ERROR_HANDLE_DISK_FULL", ERROR_HANDLE_DISK_FULL},
    {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION},
    {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION},
    {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY},
    {"ERROR_TOO_MANY_OPEN_FILES", ERROR_TOO_MANY_OPEN_FILES},
    {"ERROR_BROKEN_PIPE", ERROR_BROKEN_PIPE},
    {"ERROR_NO_MORE_FILES", ERROR_NO_MORE_FILES},
    {"ERROR_BAD_EXE_FORMAT", ERROR_BAD_EXE_FORMAT},
    {"ERROR_INVALID_HANDLE", ERROR_INVALID_HANDLE},
    {"ERROR_NETNAME_DELETED", ERROR_NETNAME_DELETED},
    {"ERROR_INTERNAL_ERROR", ERROR_INTERNAL_ERROR},
    {"ERROR_IO_DEVICE", ERROR_IO_DEVICE},
    {"ERROR_NOT_SUPPORTED", ERROR_NOT_SUPPORTED},
    {"ERROR_INVALID_FUNCTION", ERROR_INVALID_FUNCTION},
};

// An access violation's status code, as a crashed child leaves it.
constexpr DWORD kAccessViolation = 0xC0000005u;

struct Effect {
  DWORD error = 0;
  bool shortWrite = false;
  bool none = false;
  bool crash = false;
  bool arrive = false;
};

bool Settle(const PlannedFault& f, Effect& e) {
  if (f.kind == kWrite && strcmp(f.what, "short") == 0) return e.shortWrite = true;
  if (f.kind == kStdHandle && strcmp(f.what, "none") == 0) return e.none = true;
  if (f.kind == kExitCode && strcmp(f.what, "crash") == 0) return e.crash = true;
  if ((f.kind == kHardLink || f.kind == kMove) && strcmp(f.what, "arrive") == 0) {
    return e.arrive = true;
  }
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  return e.error != 0;
}

FaultPlan<Effect, kKinds> g_plan;

// What another program writes under a name a companion is about to give.
constexpr char kArrived[] = "another program's file";

void Arrive(const char* name) {
  HANDLE file = winsys::Create(name, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  winsys::Write(file, kArrived, sizeof kArrived - 1, &put);
  winsys::Close(file);
}

// The name of the file a handle is open on, for the log: a test tells one file's flush from
// another's by it.
std::string NameOf(HANDLE handle) {
  char name[MAX_PATH] = "";
  GetFinalPathNameByHandleA(handle, name, sizeof name, FILE_NAME_NORMALIZED);
  return name;
}

// Counts the call; true when this is the one to fail, which is logged. The error is set for
// the caller to read, as the system sets it.
bool Hit(int kind, const char* name = "") {
  if (!g_plan.CountLogged(kind, name, "QUORIN_COMPANION_FAULT", "QUORIN_COMPANION_FAULT_LOG",
                          kKindNames, Settle)) {
    return false;
  }
  if (g_plan.effect->arrive) {
    Arrive(name);
    return false;
  }
  SetLastError(g_plan.effect->error);
  return true;
}

// A failing call with an error to give: the usual case.
bool Fails(int kind, const char* name = "") { return Hit(kind, name) && g_plan.effect->error; }

}  // namespace

namespace winseam {

HANDLE Create(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (Fails(kCreate, name)) return INVALID_HANDLE_VALUE;
  return winsys::Create(name, access, share, disposition, flags);
}

BOOL Read(HANDLE handle, void* buffer, DWORD size, DWORD* got) {
  *got = 0;
  return Fails(kRead) ? FALSE : winsys::Read(handle, buffer, size, got);
}

BOOL Write(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  *put = 0;
  if (Hit(kWrite)) {
    if (!g_plan.effect->shortWrite) return FALSE;
    size = size > 1 ? size / 2 : size;
  }
  return winsys::Write(handle, buffer, size, put);
}

BOOL WriteStream(HANDLE handle, const void* buffer, DWORD size, DWORD* put) {
  *put = 0;
  return Fails(kWriteStream) ? FALSE : winsys::WriteStream(handle, buffer, size, put);
}

BOOL Flush(HANDLE handle) {
  return Fails(kFlush, NameOf(handle).c_str()) ? FALSE : winsys::Flush(handle);
}

BOOL CutAt(HANDLE handle, int64_t size) {
  return Fails(kCutAt) ? FALSE : winsys::CutAt(handle, size);
}

BOOL SizeOf(HANDLE handle, int64_t* size) {
  return Fails(kSizeOf) ? FALSE : winsys::SizeOf(handle, size);
}

DWORD Attributes(const char* name) {
  return Fails(kAttributes, name) ? INVALID_FILE_ATTRIBUTES : winsys::Attributes(name);
}

BOOL WrittenTime(const char* name, FILETIME* written) {
  return Fails(kWrittenTime, name) ? FALSE : winsys::WrittenTime(name, written);
}

DWORD FullPath(const char* name, DWORD size, char* out) {
  return Fails(kFullPath, name) ? 0 : winsys::FullPath(name, size, out);
}

BOOL Delete(const char* name) { return Fails(kDelete, name) ? FALSE : winsys::Delete(name); }

BOOL MakeFolder(const char* name) {
  return Fails(kMakeFolder, name) ? FALSE : winsys::MakeFolder(name);
}

BOOL RemoveFolder(const char* name) {
  return Fails(kRemoveFolder, name) ? FALSE : winsys::RemoveFolder(name);
}

HANDLE FindFirst(const char* pattern, WIN32_FIND_DATAA* found) {
  return Fails(kFindFirst, pattern) ? INVALID_HANDLE_VALUE : winsys::FindFirst(pattern, found);
}

BOOL FindNext(HANDLE search, WIN32_FIND_DATAA* found) {
  return Fails(kFindNext) ? FALSE : winsys::FindNext(search, found);
}

BOOL FindEnd(HANDLE search) { return winsys::FindEnd(search); }

DWORD TempPath(DWORD size, char* out) { return Fails(kTempPath) ? 0 : winsys::TempPath(size, out); }

HANDLE StdHandle(DWORD which) {
  if (Hit(kStdHandle, which == STD_OUTPUT_HANDLE ? "<stdout>" : "<stderr>")) return nullptr;
  return winsys::StdHandle(which);
}

BOOL MakePipe(HANDLE* read, HANDLE* write) {
  return Fails(kMakePipe) ? FALSE : winsys::MakePipe(read, write);
}

BOOL PeekPipe(HANDLE pipe, DWORD* available) {
  return Fails(kPeekPipe) ? FALSE : winsys::PeekPipe(pipe, available);
}

BOOL StartProcess(char* commandLine, STARTUPINFOEXA* startup, PROCESS_INFORMATION* process) {
  return Fails(kStartProcess, commandLine) ? FALSE
                                           : winsys::StartProcess(commandLine, startup, process);
}

DWORD Wait(HANDLE handle, DWORD milliseconds) {
  return Fails(kWait) ? WAIT_FAILED : winsys::Wait(handle, milliseconds);
}

BOOL Terminate(HANDLE process, UINT code) {
  return Fails(kTerminate) ? FALSE : winsys::Terminate(process, code);
}

BOOL ExitCode(HANDLE process, DWORD* code) {
  if (Hit(kExitCode)) {
    if (!g_plan.effect->crash) return FALSE;
    *code = kAccessViolation;
    return TRUE;
  }
  return winsys::ExitCode(process, code);
}

uint64_t TickMs() { return winsys::TickMs(); }
FILETIME Now() { return winsys::Now(); }

BOOL Close(HANDLE handle) {
  bool fails = Fails(kClose);
  BOOL closed = winsys::Close(handle);  // closed even when the fault says otherwise
  return fails ? FALSE : closed;
}

DWORD FileType(HANDLE handle) {
  return Fails(kFileType) ? FILE_TYPE_UNKNOWN : winsys::FileType(handle);
}

BOOL FileInfo(HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
  return Fails(kFileInfo) ? FALSE : winsys::FileInfo(handle, info);
}

HANDLE OpenToLook(const char* name) {
  return Fails(kOpenToLook, name) ? INVALID_HANDLE_VALUE : winsys::OpenToLook(name);
}

HANDLE CreateInheritable(const char* name, DWORD access) {
  return Fails(kCreateInheritable, name) ? INVALID_HANDLE_VALUE
                                         : winsys::CreateInheritable(name, access);
}

BOOL InheritableCopy(HANDLE handle, HANDLE* copy) {
  return Fails(kInheritableCopy) ? FALSE : winsys::InheritableCopy(handle, copy);
}

BOOL ReadAt(HANDLE handle, void* buffer, DWORD size, DWORD* got, uint64_t offset) {
  *got = 0;
  return Fails(kReadAt) ? FALSE : winsys::ReadAt(handle, buffer, size, got, offset);
}

BOOL WriteAt(HANDLE handle, const void* buffer, DWORD size, DWORD* put, uint64_t offset) {
  *put = 0;
  return Fails(kWriteAt) ? FALSE : winsys::WriteAt(handle, buffer, size, put, offset);
}

BOOL SeekEnd(HANDLE handle) { return Fails(kSeekEnd) ? FALSE : winsys::SeekEnd(handle); }

BOOL LockByte(HANDLE handle, uint64_t offset) {
  return Fails(kLockByte) ? FALSE : winsys::LockByte(handle, offset);
}

BOOL UnlockByte(HANDLE handle, uint64_t offset) { return winsys::UnlockByte(handle, offset); }

BOOL Move(const char* from, const char* to, DWORD flags) {
  return Fails(kMove, to) ? FALSE : winsys::Move(from, to, flags);
}

BOOL HardLink(const char* name, const char* existing) {
  return Fails(kHardLink, name) ? FALSE : winsys::HardLink(name, existing);
}

HANDLE OpenProcessToWait(DWORD process) {
  return Fails(kOpenProcessToWait) ? nullptr : winsys::OpenProcessToWait(process);
}

HANDLE MakeJob() { return Fails(kMakeJob) ? nullptr : winsys::MakeJob(); }

BOOL KillJobOnClose(HANDLE job) {
  return Fails(kKillJobOnClose) ? FALSE : winsys::KillJobOnClose(job);
}

BOOL AssignToJob(HANDLE job, HANDLE process) {
  return Fails(kAssignToJob) ? FALSE : winsys::AssignToJob(job, process);
}

BOOL Resume(HANDLE thread) { return Fails(kResume) ? FALSE : winsys::Resume(thread); }

BOOL OnConsoleControl(PHANDLER_ROUTINE handler) {
  return Fails(kOnConsoleControl) ? FALSE : winsys::OnConsoleControl(handler);
}

// Counted, so that a plan can tell them; they never fail.
void SleepMs(DWORD milliseconds) {
  Hit(kSleepMs);
  winsys::SleepMs(milliseconds);
}
void PauseMs(DWORD milliseconds) {
  Hit(kPauseMs);
  winsys::PauseMs(milliseconds);
}
DWORD ProcessId() { return winsys::ProcessId(); }
int64_t Counter() { return winsys::Counter(); }
void LocalNow(SYSTEMTIME* parts) { winsys::LocalNow(parts); }

}  // namespace winseam
