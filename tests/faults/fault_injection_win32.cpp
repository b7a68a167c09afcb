// Test builds only: the Windows host layer's calls, routed through a fault injector that makes
// the N-th call of one kind fail with the error Windows would give. The product never has it.
//
//   QUORIN_FAULT=<plan>              a plan as fault_plan.h reads it, whose words here are:
//                                    kind: open, read, write or stdout (the standard output
//                                          handle that the run is handed)
//                                    what: an error name (ERROR_GEN_FAILURE, ERROR_BROKEN_PIPE,
//                                          ...); for stdout only "none": started without one
//   QUORIN_FAULT_LOG=<file>          each injected fault appends "<kind> <N> <what> <name>"
#include <cstdlib>
#include <cstring>

#include "fault_plan.h"
#include "core/host_win32_calls.h"

namespace {

enum Kind { kOpen, kRead, kWrite, kStdout, kKinds };
const char* const kKindNames[kKinds] = {"open", "read", "write", "stdout"};

struct ErrorName {
  const char* name;
  DWORD value;
};
const ErrorName kErrors[] = {
    {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE},
    {"ERROR_BROKEN_PIPE", ERROR_BROKEN_PIPE},
    {"ERROR_HANDLE_EOF", ERROR_HANDLE_EOF},
    {"ERROR_NOT_READY", ERROR_NOT_READY},
    {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION},
    {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION},
    {"ERROR_TOO_MANY_OPEN_FILES", ERROR_TOO_MANY_OPEN_FILES},
    {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY},
    {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND},
    {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED},
    {"ERROR_DISK_FULL", ERROR_DISK_FULL},
    {"ERROR_NETNAME_DELETED", ERROR_NETNAME_DELETED},
    {"ERROR_CRC", ERROR_CRC},
};

// How a fault's call fails: the error it gives (0 for a standard output that is not there).
struct Effect {
  DWORD error = 0;
};

bool Settle(const PlannedFault& f, Effect& e) {
  if (f.kind == kStdout) return strcmp(f.what, "none") == 0;
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  return e.error != 0;
}

FaultPlan<Effect, kKinds> g_plan;

// Counts the call; true when this is the one to fail, which is logged.
bool Hit(int kind, const char* name) {
  return g_plan.CountLogged(kind, name, "QUORIN_FAULT", "QUORIN_FAULT_LOG", kKindNames, Settle);
}

}  // namespace

HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes) {
  if (Hit(kOpen, name)) {
    SetLastError(g_plan.effect->error);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(name, access, share, nullptr, OPEN_EXISTING, attributes, nullptr);
}

BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  if (Hit(kRead, "")) {
    *got = 0;
    SetLastError(g_plan.effect->error);
    return FALSE;
  }
  return ReadFile(handle, buffer, size, got, where);
}

BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put, OVERLAPPED* where) {
  if (Hit(kWrite, "")) {
    *put = 0;
    SetLastError(g_plan.effect->error);
    return FALSE;
  }
  return WriteFile(handle, buffer, size, put, where);
}

HANDLE SysGetStdHandle(DWORD which) {
  if (which == STD_OUTPUT_HANDLE && Hit(kStdout, "<stdout>")) return nullptr;
  return GetStdHandle(which);
}
