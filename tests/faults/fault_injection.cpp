// Test builds only: the host layer's file system calls of core/host_calls.h, linked in place of
// the direct ones, through a fault injector that counts the calls of each kind and at the chosen
// one returns the chosen error instead of, or after, doing the call, as the system would: a
// failed close has still closed the handle, an EINTR read or write did nothing.
//
//   QUORIN_FAULT=<plan>              a plan as fault_plan.h reads it, whose words here are:
//                                    kind: open, read, pread, write, ftruncate, close, flock,
//                                          fcntl (a record lock) or readlink
//                                    what: an error name (EIO, ENOSPC, EFBIG, EACCES, EINTR...),
//                                          "short" (a write that takes half its bytes) or
//                                          "eof" (a read that finds the data ended)
//   QUORIN_FAULT_LOG=<file>          each injected fault appends "<kind> <N> <what> <path>"
//   QUORIN_FAULT_COUNTS=<file>       each call rewrites the per-kind call counts there
#include "core/host_calls.h"
#include "fault_plan.h"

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

// Handles below this are logged by the name they were opened as.
constexpr int kNamedHandles = 1024;

// How a fault's call fails.
struct Effect {
  int error = 0;     // errno to report; 0 with shortWrite or endOfData
  bool shortWrite = false;
  bool endOfData = false;
};

bool Settle(const PlannedFault& f, Effect& e) {
  if (strcmp(f.what, "short") == 0) {
    e.shortWrite = true;
    return f.kind == kWrite;
  }
  if (strcmp(f.what, "eof") == 0) {
    e.endOfData = true;
    return f.kind == kRead || f.kind == kPread;
  }
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  return e.error != 0;
}

struct Plan : FaultPlan<Effect, kKinds> {
  const char* counts = nullptr;
  char paths[kNamedHandles][160] = {};  // what each handle was opened as, for the log
};

Plan g_plan;

void Load() {
  Plan& p = g_plan;
  if (p.loaded) return;
  p.log = getenv("QUORIN_FAULT_LOG");
  p.counts = getenv("QUORIN_FAULT_COUNTS");
  strcpy(p.paths[0], "<stdin>");
  strcpy(p.paths[1], "<stdout>");
  strcpy(p.paths[2], "<stderr>");
  p.Load(getenv("QUORIN_FAULT"), kKindNames, Settle);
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
  bool fails = g_plan.Count(kind, path);
  WriteCounts();
  if (!fails) return false;
  LogInjectedFault(g_plan.log, kKindNames[kind], g_plan.hit->target, g_plan.hit->what, path);
  return true;
}

void Remember(int handle, const char* name) {
  if (handle < 0 || handle >= kNamedHandles) return;
  snprintf(g_plan.paths[handle], sizeof g_plan.paths[handle], "%s", name);
}

}  // namespace

int SysOpen(const char* name, int flags) {
  if (Hit(kOpen, name)) {
    errno = g_plan.effect->error;
    return -1;
  }
  int handle = open(name, flags);
  Remember(handle, name);
  return handle;
}

ssize_t SysRead(int handle, void* buffer, size_t size) {
  if (Hit(kRead, PathOf(handle))) {
    if (g_plan.effect->endOfData) return 0;
    errno = g_plan.effect->error;
    return -1;
  }
  return read(handle, buffer, size);
}

ssize_t SysPread(int handle, void* buffer, size_t size, off_t offset) {
  if (Hit(kPread, PathOf(handle))) {
    if (g_plan.effect->endOfData) return 0;
    errno = g_plan.effect->error;
    return -1;
  }
  return pread(handle, buffer, size, offset);
}

ssize_t SysWrite(int handle, const void* buffer, size_t size) {
  if (Hit(kWrite, PathOf(handle))) {
    if (g_plan.effect->shortWrite && size >= 2) return write(handle, buffer, size / 2);
    if (!g_plan.effect->shortWrite) {
      errno = g_plan.effect->error;
      return -1;
    }
  }
  return write(handle, buffer, size);
}

int SysFtruncate(int handle, off_t size) {
  if (Hit(kFtruncate, PathOf(handle))) {
    errno = g_plan.effect->error;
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
    errno = g_plan.effect->error;
    return -1;
  }
  return result;
}

int SysFlock(int handle, int operation) {
  if (Hit(kFlock, PathOf(handle))) {
    errno = g_plan.effect->error;
    return -1;
  }
  return flock(handle, operation);
}

int SysFcntlLock(int handle, int command, struct flock* lock) {
  if (Hit(kFcntl, PathOf(handle))) {
    errno = g_plan.effect->error;
    return -1;
  }
  return fcntl(handle, command, lock);
}

ssize_t SysReadlink(const char* name, char* buffer, size_t size) {
  if (Hit(kReadlink, name)) {
    errno = g_plan.effect->error;
    return -1;
  }
  return readlink(name, buffer, size);
}
