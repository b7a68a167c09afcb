// Test builds only (quorin-robot-faulty.exe): the Windows calls of the robot's host, routed
// through a fault injector that makes the N-th call of one kind fail with the error Windows
// would give. The product never has it.
//
//   QUORIN_ROBOT_FAULT=<plan>   a plan as fault_plan.h reads it, whose words here are:
//       kind: open, read, write, flush, truncate, lock, rename, link, list, mkdir
//       what: an error name (ERROR_IO_DEVICE, ERROR_ALREADY_EXISTS, ...), or for link and
//             rename "arrive": another program's file appears under the new name just before
//             the call, which is then made for real
//   QUORIN_ROBOT_FAULT_LOG=<file>   each injected fault appends "<kind> <N> <what> <name>" (a
//                                   flush names the file it flushes)
#include <cstdlib>
#include <cstring>

#include "fault_plan.h"
#include "robot/robot_win32_calls.h"

namespace {

enum Kind { kOpen, kRead, kWrite, kFlush, kTruncate, kLock, kRename, kLink, kList, kMkdir, kKinds };
const char* const kKindNames[kKinds] = {"open", "read",   "write", "flush", "truncate",
                                        "lock", "rename", "link",  "list",  "mkdir"};

struct ErrorName {
  const char* name;
  DWORD value;
};
const ErrorName kErrors[] = {
    {"ERROR_IO_DEVICE", ERROR_IO_DEVICE},
    {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE},
    {"ERROR_DISK_FULL", ERROR_DISK_FULL},
    {"ERROR_ALREADY_EXISTS", ERROR_ALREADY_EXISTS},
    {"ERROR_FILE_EXISTS", ERROR_FILE_EXISTS},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED},
    {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION},
    {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION},
    {"ERROR_NOT_SUPPORTED", ERROR_NOT_SUPPORTED},
    {"ERROR_INVALID_FUNCTION", ERROR_INVALID_FUNCTION},
    {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND},
    {"ERROR_NETNAME_DELETED", ERROR_NETNAME_DELETED},
};

struct Effect {
  DWORD error = 0;
  bool arrive = false;
};

bool Settle(const PlannedFault& f, Effect& e) {
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  e.arrive = strcmp(f.what, "arrive") == 0 && (f.kind == kLink || f.kind == kRename);
  return e.error != 0 || e.arrive;
}

// What another program writes under a name the robot is about to give.
constexpr char kArrived[] = "another program's file";

void Arrive(const char* name) {
  HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(file, kArrived, sizeof kArrived - 1, &put, nullptr);
  CloseHandle(file);
}

FaultPlan<Effect, kKinds> g_plan;

// Counts the call; true (the error set) when this is the one to fail, which is logged. A file
// that arrives is written here, and the call goes on.
bool Hit(int kind, const char* name) {
  if (!g_plan.CountLogged(kind, name, "QUORIN_ROBOT_FAULT", "QUORIN_ROBOT_FAULT_LOG", kKindNames,
                          Settle)) {
    return false;
  }
  if (g_plan.effect->arrive) {
    Arrive(name);
    return false;
  }
  SetLastError(g_plan.effect->error);
  return true;
}

}  // namespace

HANDLE RobotSysCreateFile(const char* name, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags) {
  if (Hit(kOpen, name)) return INVALID_HANDLE_VALUE;
  return CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
}

BOOL RobotSysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  *got = 0;
  if (Hit(kRead, "")) return FALSE;
  return ReadFile(handle, buffer, size, got, where);
}

BOOL RobotSysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put,
                       OVERLAPPED* where) {
  *put = 0;
  if (Hit(kWrite, "")) return FALSE;
  return WriteFile(handle, buffer, size, put, where);
}

BOOL RobotSysFlushFileBuffers(HANDLE handle) {
  // Named in the log, so a test can tell the flush of a mark from the lock file's.
  char name[MAX_PATH] = "";
  GetFinalPathNameByHandleA(handle, name, sizeof name, FILE_NAME_NORMALIZED);
  if (Hit(kFlush, name)) return FALSE;
  return FlushFileBuffers(handle);
}

BOOL RobotSysSetEndOfFile(HANDLE handle) {
  if (Hit(kTruncate, "")) return FALSE;
  return SetEndOfFile(handle);
}

BOOL RobotSysLockFileEx(HANDLE handle, OVERLAPPED* where) {
  if (Hit(kLock, "")) return FALSE;
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, where);
}

BOOL RobotSysMoveFileEx(const char* from, const char* to, DWORD flags) {
  if (Hit(kRename, to)) return FALSE;
  return MoveFileExA(from, to, flags);
}

BOOL RobotSysCreateHardLink(const char* name, const char* existing) {
  if (Hit(kLink, name)) return FALSE;
  return CreateHardLinkA(name, existing, nullptr);
}

HANDLE RobotSysFindFirstFile(const char* pattern, WIN32_FIND_DATAA* found) {
  if (Hit(kList, pattern)) return INVALID_HANDLE_VALUE;
  return FindFirstFileA(pattern, found);
}

BOOL RobotSysFindNextFile(HANDLE search, WIN32_FIND_DATAA* found) {
  return FindNextFileA(search, found);
}

BOOL RobotSysCreateDirectory(const char* name) {
  if (Hit(kMkdir, name)) return FALSE;
  return CreateDirectoryA(name, nullptr);
}
