// The fault injector of test builds (see fault_injection.h). It counts the calls of each kind,
// and at the chosen one returns the chosen error instead of, or after, doing the call, as the
// system would: a failed close has still closed the handle, an EINTR read or write did nothing.
#include "core/fault_injection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kOpen, kRead, kPread, kWrite, kFtruncate, kClose, kFlock, kFcntl, kReadlink, kKinds };
const char* const kKindNames[kKinds] = {"open",  "read",  "pread", "write",   "ftruncate",
                                        "close", "flock", "fcntl", "readlink"};

struct ErrorName {
  const char* name;
  int value;
};
const ErrorName kErrors[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG},
                             {"EACCES", EACCES}, {"EINTR", EINTR},   {"EMFILE", EMFILE},
                             {"EPIPE", EPIPE},   {"EDQUOT", EDQUOT}, {"ENOENT", ENOENT},
                             {"ENOLCK", ENOLCK}, {"ENOMEM", ENOMEM}, {"EINVAL", EINVAL}};

// A word of a plan (a kind or what happens) holds at most kWordSize - 1 characters.
constexpr int kWordSize = 16;
// Handles below this are logged by the name they were opened as.
constexpr int kNamedHandles = 1024;

// One fault: the call of a kind that fails, and how.
struct Fault {
  int kind = -1;
  long target = 0;   // the call number that fails, from 1
  int error = 0;     // errno to report; 0 with shortWrite or endOfData
  bool shortWrite = false;
  bool endOfData = false;
  char what[kWordSize] = {};
};

constexpr int kMostFaults = 4;

struct Plan {
  bool loaded = false;
  Fault faults[kMostFaults];
  int count = 0;
  const Fault* hit = nullptr;  // the fault of the call being made
  const char* log = nullptr;
  const char* counts = nullptr;
  long calls[kKinds] = {};
  char paths[kNamedHandles][160] = {};  // what each handle was opened as, for the log
};

Plan g_plan;

void Load() {
  Plan& p = g_plan;
  if (p.loaded) return;
  p.loaded = true;
  p.log = getenv("QUORIN_FAULT_LOG");
  p.counts = getenv("QUORIN_FAULT_COUNTS");
  strcpy(p.paths[0], "<stdin>");
  strcpy(p.paths[1], "<stdout>");
  strcpy(p.paths[2], "<stderr>");
  const char* plan = getenv("QUORIN_FAULT");
  if (plan == nullptr || *plan == '\0') return;
  // "<kind>:<N>:<what>", each word cut to what its buffer holds.
  char format[32];
  snprintf(format, sizeof format, "%%%d[a-z]:%%ld:%%%d[A-Za-z]", kWordSize - 1, kWordSize - 1);
  for (const char* next = plan; next != nullptr; next = strchr(next, ',')) {
    if (*next == ',') ++next;
    if (p.count == kMostFaults) abort();
    Fault& f = p.faults[p.count++];
    char kind[kWordSize] = {};
    char what[kWordSize] = {};
    if (sscanf(next, format, kind, &f.target, what) != 3 || f.target < 1) abort();
    for (int k = 0; k < kKinds; ++k) {
      if (strcmp(kind, kKindNames[k]) == 0) f.kind = k;
    }
    if (f.kind < 0) abort();
    strcpy(f.what, what);
    if (strcmp(what, "short") == 0) {
      if (f.kind != kWrite) abort();
      f.shortWrite = true;
      continue;
    }
    if (strcmp(what, "eof") == 0) {
      if (f.kind != kRead && f.kind != kPread) abort();
      f.endOfData = true;
      continue;
    }
    for (const ErrorName& e : kErrors) {
      if (strcmp(what, e.name) == 0) f.error = e.value;
    }
    if (f.error == 0) abort();  // a misspelt plan must not pass as a run without faults
  }
}

const char* PathOf(int handle) {
  if (handle < 0 || handle >= kNamedHandles || g_plan.paths[handle][0] == '\0') return "?";
  return g_plan.paths[handle];
}

// Appends a line to a file by raw system calls, which are not counted.
void AppendTo(const char* file, const char* text, int flags) {
  int fd = open(file, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, text, strlen(text));
  (void)ignored;
  close(fd);
}

void WriteCounts() {
  if (g_plan.counts == nullptr) return;
  char text[256];
  int n = 0;
  for (int k = 0; k < kKinds; ++k) {
    n += snprintf(text + n, sizeof text - static_cast<size_t>(n), "%s %ld\n", kKindNames[k],
                  g_plan.calls[k]);
  }
  AppendTo(g_plan.counts, text, O_TRUNC);
}

// Counts the call; true when this is the one to fail. Logs the injection.
bool Hit(int kind, const char* path) {
  Load();
  long number = ++g_plan.calls[kind];
  WriteCounts();
  g_plan.hit = nullptr;
  for (int i = 0; i < g_plan.count; ++i) {
    const Fault& f = g_plan.faults[i];
    if (f.kind == kind && f.target == number) g_plan.hit = &f;
  }
  if (g_plan.hit == nullptr) return false;
  if (g_plan.log != nullptr) {
    char line[256];
    snprintf(line, sizeof line, "%s %ld %s %s\n", kKindNames[kind], number, g_plan.hit->what, path);
    AppendTo(g_plan.log, line, O_APPEND);
  }
  return true;
}

void Remember(int handle, const char* name) {
  if (handle < 0 || handle >= kNamedHandles) return;
  snprintf(g_plan.paths[handle], sizeof g_plan.paths[handle], "%s", name);
}

}  // namespace

int SysOpen(const char* name, int flags) {
  if (Hit(kOpen, name)) {
    errno = g_plan.hit->error;
    return -1;
  }
  int handle = open(name, flags);
  Remember(handle, name);
  return handle;
}

ssize_t SysRead(int handle, void* buffer, size_t size) {
  if (Hit(kRead, PathOf(handle))) {
    if (g_plan.hit->endOfData) return 0;
    errno = g_plan.hit->error;
    return -1;
  }
  return read(handle, buffer, size);
}

ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset) {
  if (Hit(kPread, PathOf(handle))) {
    if (g_plan.hit->endOfData) return 0;
    errno = g_plan.hit->error;
    return -1;
  }
  return pread(handle, buffer, size, offset);
}

ssize_t SysWrite(int handle, const void* buffer, size_t size) {
  if (Hit(kWrite, PathOf(handle))) {
    if (g_plan.hit->shortWrite && size >= 2) return write(handle, buffer, size / 2);
    if (!g_plan.hit->shortWrite) {
      errno = g_plan.hit->error;
      return -1;
    }
  }
  return write(handle, buffer, size);
}

int SysFtruncate(int handle, off_t size) {
  if (Hit(kFtruncate, PathOf(handle))) {
    errno = g_plan.hit->error;
    return -1;
  }
  return ftruncate(handle, size);
}

int SysClose(int handle) {
  const char* path = PathOf(handle);
  bool fail = Hit(kClose, path);
  int result = close(handle);  // on Linux the handle is gone even when close reports an error
  if (handle >= 0 && handle < kNamedHandles) g_plan.paths[handle][0] = '\0';
  if (fail) {
    errno = g_plan.hit->error;
    return -1;
  }
  return result;
}

int SysFlock(int handle, int operation) {
  if (Hit(kFlock, PathOf(handle))) {
    errno = g_plan.hit->error;
    return -1;
  }
  return flock(handle, operation);
}

int SysFcntlLock(int handle, int command, struct flock* lock) {
  if (Hit(kFcntl, PathOf(handle))) {
    errno = g_plan.hit->error;
    return -1;
  }
  return fcntl(handle, command, lock);
}

ssize_t SysReadlink(const char* name, char* buffer, size_t size) {
  if (Hit(kReadlink, name)) {
    errno = g_plan.hit->error;
    return -1;
  }
  return readlink(name, buffer, size);
}
