// Test builds only: the companions' Windows calls routed through a fault injector that makes the
// N-th call of one kind fail with the error Windows would give. The products never have it.
//
//   QUORIN_COMPANION_FAULT=<plan>   a plan as fault_plan.h reads it, whose words here are:
//     kind: a call of companion_calls_win32.h in lower case (create, write, writestream,
//           flush, cutat, makefolder, startprocess, exitcode, ...); "write" counts the writes
//           of files only, "writestream" those of standard output and error
//     what: an error name (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...); for write also "short"
//           (half the bytes taken), for stdhandle "none" (started without that handle), for
//           exitcode "crash" (the child ended with an access violation's status code)
//   QUORIN_COMPANION_FAULT_LOG=<file>   each injected fault appends "<kind> <N> <what> <name>"
#include <cstdlib>
#include <cstring>

#include "companion/companion_calls_win32.h"
#include "fault_plan.h"

namespace {

enum Kind {
  kCreate, kRead, kWrite, kWriteStream, kFlush, kCutAt, kSizeOf, kAttributes, kWrittenTime,
  kFullPath, kDelete, kMakeFolder, kRemoveFolder, kFindFirst, kFindNext, kTempPath, kStdHandle,
  kMakePipe, kPeekPipe, kStartProcess, kWait, kTerminate, kExitCode, kKinds
};
const char* const kKindNames[kKinds] = {
    "create",    "read",      "write",     "writestream",  "flush",     "cutat",
    "sizeof",    "attributes", "writtentime", "fullpath",   "delete",    "makefolder",
    "removefolder", "findfirst", "findnext", "temppath",    "stdhandle", "makepipe",
    "peekpipe",  "startprocess", "wait",   "terminate",     "exitcode"};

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
};

// An access violation's status code, as a crashed child leaves it.
constexpr DWORD kAccessViolation = 0xC0000005u;

struct Effect {
  DWORD error = 0;
  bool shortWrite = false;
  bool none = false;
  bool crash = false;
};

bool Settle(const PlannedFault& f, Effect& e) {
  if (f.kind == kWrite && strcmp(f.what, "short") == 0) return e.shortWrite = true;
  if (f.kind == kStdHandle && strcmp(f.what, "none") == 0) return e.none = true;
  if (f.kind == kExitCode && strcmp(f.what, "crash") == 0) return e.crash = true;
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  return e.error != 0;
}

FaultPlan<Effect, kKinds> g_plan;

// Counts the call; true when this is the one to fail, which is logged. The error is set for
// the caller to read, as the system sets it.
bool Hit(int kind, const char* name = "") {
  if (!g_plan.CountLogged(kind, name, "QUORIN_COMPANION_FAULT", "QUORIN_COMPANION_FAULT_LOG",
                          kKindNames, Settle)) {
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

BOOL Flush(HANDLE handle) { return Fails(kFlush) ? FALSE : winsys::Flush(handle); }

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

}  // namespace winseam
