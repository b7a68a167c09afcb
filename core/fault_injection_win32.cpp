// Test builds only: the Windows host layer's calls, routed through a fault injector that makes
// the N-th call of one kind fail with the error Windows would give. The product never has it.
//
//   QUORIN_FAULT=<kind>:<N>:<what>[,...]   up to four faults, each:
//                                    kind: open, read, write or stdout (the standard output
//                                          handle that the run is handed)
//                                    what: an error name (ERROR_GEN_FAILURE, ERROR_BROKEN_PIPE,
//                                          ...), or for stdout "none": started without one
//   QUORIN_FAULT_LOG=<file>          each injected fault appends "<kind> <N> <what> <name>"
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

constexpr int kMostFaults = 4;
constexpr int kLongestWhat = 32;

struct Fault {
  int kind = -1;
  long target = 0;  // the call number that fails, from 1
  DWORD error = 0;  // 0 for a standard output that is not there
  char what[kLongestWhat] = {};
};

struct Plan {
  bool loaded = false;
  Fault faults[kMostFaults];
  int count = 0;
  const Fault* hit = nullptr;
  const char* log = nullptr;
  long calls[kKinds] = {};
};

Plan g_plan;

// A plan that does not read as one ends the run: a misspelt plan must not pass as no faults.
void Load() {
  Plan& p = g_plan;
  if (p.loaded) return;
  p.loaded = true;
  p.log = getenv("QUORIN_FAULT_LOG");
  const char* plan = getenv("QUORIN_FAULT");
  if (plan == nullptr || *plan == '\0') return;
  for (const char* next = plan; next != nullptr; next = strchr(next, ',')) {
    if (*next == ',') ++next;
    if (p.count == kMostFaults) abort();
    Fault& f = p.faults[p.count++];
    char kind[16] = {};
    if (sscanf(next, "%15[a-z]:%ld:%31[A-Za-z_]", kind, &f.target, f.what) != 3 || f.target < 1) {
      abort();
    }
    for (int k = 0; k < kKinds; ++k) {
      if (strcmp(kind, kKindNames[k]) == 0) f.kind = k;
    }
    if (f.kind < 0) abort();
    if (f.kind == kStdout && strcmp(f.what, "none") == 0) continue;
    for (const ErrorName& e : kErrors) {
      if (strcmp(f.what, e.name) == 0) f.error = e.value;
    }
    if (f.error == 0) abort();
  }
}

// Counts the call; true when this is the one to fail, which is logged.
bool Hit(int kind, const char* name) {
  Load();
  long number = ++g_plan.calls[kind];
  g_plan.hit = nullptr;
  for (int i = 0; i < g_plan.count; ++i) {
    const Fault& f = g_plan.faults[i];
    if (f.kind == kind && f.target == number) g_plan.hit = &f;
  }
  if (g_plan.hit == nullptr) return false;
  if (g_plan.log != nullptr) {
    if (FILE* log = fopen(g_plan.log, "ab")) {
      fprintf(log, "%s %ld %s %s\n", kKindNames[kind], number, g_plan.hit->what, name);
      fclose(log);
    }
  }
  return true;
}

}  // namespace

HANDLE SysCreateFile(const char* name, DWORD access, DWORD share, DWORD attributes) {
  if (Hit(kOpen, name)) {
    SetLastError(g_plan.hit->error);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(name, access, share, nullptr, OPEN_EXISTING, attributes, nullptr);
}

BOOL SysReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* got, OVERLAPPED* where) {
  if (Hit(kRead, "")) {
    *got = 0;
    SetLastError(g_plan.hit->error);
    return FALSE;
  }
  return ReadFile(handle, buffer, size, got, where);
}

BOOL SysWriteFile(HANDLE handle, const void* buffer, DWORD size, DWORD* put, OVERLAPPED* where) {
  if (Hit(kWrite, "")) {
    *put = 0;
    SetLastError(g_plan.hit->error);
    return FALSE;
  }
  return WriteFile(handle, buffer, size, put, where);
}

HANDLE SysGetStdHandle(DWORD which) {
  if (which == STD_OUTPUT_HANDLE && Hit(kStdout, "<stdout>")) return nullptr;
  return GetStdHandle(which);
}
