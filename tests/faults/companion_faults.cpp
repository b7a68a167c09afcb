// Test builds only: the companions' system calls of companion/companion_calls.h, linked in place
// of the direct ones, through a fault injector that counts the calls of each kind and at the
// chosen one fails as the system would: with an error number and nothing done, with half a
// write done, or with the process killed before the call.
//
//   QUORIN_COMPANION_FAULT=<plan>   a plan as fault_plan.h reads it, whose words here are:
//     kind: a call of companion_calls.h in lower case (open, pwrite, link, fsync, spawn, ...);
//           the calls on a name in a folder held open count as their plain kind (openat as
//           open, unlinkat as unlink or rmdir, fdopendir as opendir), on the folder's path
//           and the name
//     what: an error name (EIO, ENOSPC, EPERM, EXDEV, ...), "short" (a write that takes half its
//           bytes), "eof" (a read that finds the data ended), "kill" (the process dies by
//           SIGKILL instead of making the call), "leap" (from this call on, both clocks read a
//           day and an hour later), "ahead<N>" (from this call on, both clocks read N seconds
//           later), "clobber" (after the call, every byte of the file at its
//           path becomes X, as when another program writes that file in place) or "arrive"
//           (before the call, a small file appears at its path) or "term" (the process gets
//           SIGTERM before the call) or "untyped" (from this call on, a folder's listing gives
//           no file type, as on file systems without one)
//   QUORIN_COMPANION_FAULT_LOG=<file>   each injected fault appends "<kind> <N> <what> <path>"
#include "companion/companion_calls.h"
#include "fault_plan.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum Kind {
  kOpen, kClose, kRead, kPread, kWrite, kPwrite, kFstat, kStat, kFchmod, kFsync, kFdatasync,
  kFtruncate, kFlock, kLink, kRename, kUnlink, kRmdir, kMkdtemp, kOpendir, kReaddir, kRealpath,
  kPipe, kSpawn, kWaitpid, kKill, kPoll, kMonotonic, kNow, kSleep, kSetgroups, kSetgid, kSetuid,
  kGeteuid, kGetpid, kSigaction, kLocalTime, kRenameOver, kAccess, kWallClock, kPause, kKinds
};
const char* const kKindNames[kKinds] = {
    "open",     "close",   "read",     "pread",   "write",   "pwrite",      "fstat",
    "stat",     "fchmod",  "fsync",    "fdatasync", "ftruncate", "flock",     "link",
    "renamenoreplace",     "unlink",   "rmdir",   "mkdtemp", "opendir",     "readdir",
    "realpath", "pipe",    "spawn",    "waitpid", "kill",    "poll",        "monotonicms",
    "now",      "sleepms", "setgroups", "setgid", "setuid",    "geteuid",   "getpid",
    "sigaction", "localtime", "rename", "access", "wallclockns", "pausems"};

struct ErrorName {
  const char* name;
  int value;
};
const ErrorName kErrors[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG},   {"EACCES", EACCES},
    {"EPERM", EPERM},   {"EINTR", EINTR},   {"EMFILE", EMFILE}, {"EDQUOT", EDQUOT},
    {"ENOENT", ENOENT}, {"ENOMEM", ENOMEM}, {"EINVAL", EINVAL}, {"EEXIST", EEXIST},
    {"EXDEV", EXDEV},   {"ENOSYS", ENOSYS}, {"EROFS", EROFS},   {"EAGAIN", EAGAIN},
    {"EOVERFLOW", EOVERFLOW}, {"ECHILD", ECHILD}};

constexpr int kHandles = 1024;
constexpr int64_t kLeapSeconds = 25 * 3600;

// What a fault does: fail with an error number, or one of the plan's words.
enum class Act { kFail, kShort, kEof, kKill, kTerm, kLeap, kAhead, kClobber, kArrive, kUntyped };

struct Effect {
  int error = 0;
  Act act = Act::kFail;
  int64_t ahead = 0;  // an "ahead<N>" fault's seconds
};

bool Settle(const PlannedFault& f, Effect& e) {
  struct Word {
    const char* name;
    Act act;
  };
  static const Word kWords[] = {{"short", Act::kShort}, {"eof", Act::kEof},
                                {"kill", Act::kKill},   {"term", Act::kTerm},
                                {"leap", Act::kLeap},   {"clobber", Act::kClobber},
                                {"arrive", Act::kArrive}, {"untyped", Act::kUntyped}};
  for (const ErrorName& n : kErrors) {
    if (strcmp(f.what, n.name) == 0) e.error = n.value;
  }
  for (const Word& w : kWords) {
    if (strcmp(f.what, w.name) == 0) e.act = w.act;
  }
  const char* digits = f.what + 5;
  if (strncmp(f.what, "ahead", 5) == 0 && *digits != '\0' &&
      strspn(digits, "0123456789") == strlen(digits)) {
    e.act = Act::kAhead;
    e.ahead = strtol(digits, nullptr, 10);
  }
  return e.error != 0 || e.act != Act::kFail;
}

struct Plan : FaultPlan<Effect, kKinds> {
  std::string paths[kHandles];
  int64_t ahead = 0;  // seconds both clocks read later: a "leap" or an "ahead<N>" fault
  bool untyped = false;  // listings give no file type, as some file systems' do
};

Plan g_plan;

// What another program does to a file while a companion works on it.
void Clobber(const char* path) {
  int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    std::string bytes(static_cast<size_t>(info.st_size), 'X');
    ssize_t ignored = pwrite(fd, bytes.data(), bytes.size(), 0);
    (void)ignored;
  }
  close(fd);
}

void Arrive(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string bytes(200, 'A');
  ssize_t ignored = write(fd, bytes.data(), bytes.size());
  (void)ignored;
  close(fd);
}

// After a call that succeeded: a "clobber" fault's work.
void After(const Effect* f, const char* path) {
  if (f != nullptr && f->act == Act::kClobber && path != nullptr) Clobber(path);
}

// Counts the call; the fault's effect when this is the one to fail, after logging it. A "kill"
// fault ends the process here.
const Effect* Hit(int kind, const char* path) {
  if (!g_plan.CountLogged(kind, path, "QUORIN_COMPANION_FAULT", "QUORIN_COMPANION_FAULT_LOG",
                          kKindNames, Settle)) {
    return nullptr;
  }
  const Effect* hit = g_plan.effect;
  if (hit->act == Act::kKill) raise(SIGKILL);
  if (hit->act == Act::kTerm) raise(SIGTERM);
  if (hit->act == Act::kLeap) g_plan.ahead = kLeapSeconds;
  if (hit->act == Act::kAhead) g_plan.ahead = hit->ahead;
  if (hit->act == Act::kUntyped) g_plan.untyped = true;
  if (hit->act == Act::kArrive && path != nullptr) Arrive(path);
  return hit;
}

const char* PathOf(int handle) {
  if (handle < 0 || handle >= kHandles || g_plan.paths[handle].empty()) return "?";
  return g_plan.paths[handle].c_str();
}

void Remember(int handle, const char* path) {
  if (handle >= 0 && handle < kHandles) g_plan.paths[handle] = path;
}

// The path of a name in a folder held open, as the fault plans name it.
std::string InFolder(int folder, const char* name) {
  if (folder == AT_FDCWD || name[0] == '/') return name;
  std::string path = PathOf(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

// The usual shape: fail with the fault's error and -1, else make the call (and clobber).
#define FAIL_OR(kind, path, call)                  \
  do {                                             \
    const Effect* f = Hit(kind, path);              \
    if (f != nullptr && f->error != 0) {           \
      errno = f->error;                            \
      return -1;                                   \
    }                                              \
    auto result = call;                            \
    if (result == 0) After(f, path);               \
    return result;                                 \
  } while (0)

}  // namespace

namespace seam {

int Open(const char* path, int flags, mode_t mode) {
  const Effect* f = Hit(kOpen, path);
  if (f != nullptr && f->error != 0) {
    errno = f->error;
    return -1;
  }
  int handle = open(path, flags, mode);
  Remember(handle, path);
  if (handle >= 0) After(f, path);
  return handle;
}

int Close(int handle) {
  const Effect* f = Hit(kClose, PathOf(handle));
  int result = close(handle);  // gone even when close reports an error
  if (handle >= 0 && handle < kHandles) g_plan.paths[handle].clear();
  if (f != nullptr && f->error != 0) {
    errno = f->error;
    return -1;
  }
  return result;
}

ssize_t Read(int handle, void* buffer, size_t size) {
  if (const Effect* f = Hit(kRead, PathOf(handle))) {
    if (f->act == Act::kEof) return 0;
    if (f->error != 0) {
      errno = f->error;
      return -1;
    }
  }
  return read(handle, buffer, size);
}

ssize_t Pread(int handle, void* buffer, size_t size, off_t offset) {
  if (const Effect* f = Hit(kPread, PathOf(handle))) {
    if (f->act == Act::kEof) return 0;
    if (f->error != 0) {
      errno = f->error;
      return -1;
    }
  }
  return pread(handle, buffer, size, offset);
}

ssize_t Write(int handle, const void* buffer, size_t size) {
  const Effect* f = Hit(kWrite, PathOf(handle));
  if (f != nullptr && f->act == Act::kShort && size >= 2) return write(handle, buffer, size / 2);
  if (f != nullptr && f->error != 0) {
    errno = f->error;
    return -1;
  }
  ssize_t written = write(handle, buffer, size);
  if (written > 0) After(f, PathOf(handle));
  return written;
}

ssize_t Pwrite(int handle, const void* buffer, size_t size, off_t offset) {
  if (const Effect* f = Hit(kPwrite, PathOf(handle))) {
    if (f->act == Act::kShort && size >= 2) return pwrite(handle, buffer, size / 2, offset);
    if (f->error != 0) {
      errno = f->error;
      return -1;
    }
  }
  return pwrite(handle, buffer, size, offset);
}

int Fstat(int handle, struct stat* info) { FAIL_OR(kFstat, PathOf(handle), fstat(handle, info)); }
int Stat(const char* path, struct stat* info) { FAIL_OR(kStat, path, stat(path, info)); }
int Access(const char* path, int mode) { FAIL_OR(kAccess, path, access(path, mode)); }
int Fchmod(int handle, mode_t mode) { FAIL_OR(kFchmod, PathOf(handle), fchmod(handle, mode)); }
int Fsync(int handle) { FAIL_OR(kFsync, PathOf(handle), fsync(handle)); }
int Fdatasync(int handle) { FAIL_OR(kFdatasync, PathOf(handle), fdatasync(handle)); }
// Only a hint: the fsync after it reports what went wrong.
int StartWriteback(int handle) { return sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE); }
int Ftruncate(int handle, off_t size) {
  FAIL_OR(kFtruncate, PathOf(handle), ftruncate(handle, size));
}
int Flock(int handle, int operation) { FAIL_OR(kFlock, PathOf(handle), flock(handle, operation)); }
int Link(const char* from, const char* to) { FAIL_OR(kLink, to, link(from, to)); }
int RenameNoReplace(const char* from, const char* to) {
  FAIL_OR(kRename, to,
          static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u)));
}
int Rename(const char* from, const char* to) { FAIL_OR(kRenameOver, to, rename(from, to)); }
int Unlink(const char* path) { FAIL_OR(kUnlink, path, unlink(path)); }
int Rmdir(const char* path) { FAIL_OR(kRmdir, path, rmdir(path)); }

int OpenAt(int folder, const char* name, int flags, mode_t mode) {
  std::string path = InFolder(folder, name);
  const Effect* f = Hit(kOpen, path.c_str());
  if (f != nullptr && f->error != 0) {
    errno = f->error;
    return -1;
  }
  int handle = openat(folder, name, flags, mode);
  Remember(handle, path.c_str());
  if (handle >= 0) After(f, path.c_str());
  return handle;
}
int LinkAt(int folder, const char* from, const char* to) {
  std::string path = InFolder(folder, to);
  FAIL_OR(kLink, path.c_str(), linkat(folder, from, folder, to, 0));
}
int RenameNoReplaceAt(int folder, const char* from, const char* to) {
  std::string path = InFolder(folder, to);
  FAIL_OR(kRename, path.c_str(),
          static_cast<int>(syscall(SYS_renameat2, folder, from, folder, to, 1u)));
}
int UnlinkAt(int folder, const char* name, int flags) {
  std::string path = InFolder(folder, name);
  FAIL_OR((flags & AT_REMOVEDIR) != 0 ? kRmdir : kUnlink, path.c_str(),
          unlinkat(folder, name, flags));
}
DIR* Fdopendir(int handle) {
  if (const Effect* f = Hit(kOpendir, PathOf(handle)); f != nullptr && f->error != 0) {
    errno = f->error;
    return nullptr;
  }
  return fdopendir(handle);
}
ssize_t ReadlinkAt(int handle, char* buffer, size_t size) {
  return readlinkat(handle, "", buffer, size);
}

char* Mkdtemp(char* pattern) {
  if (const Effect* f = Hit(kMkdtemp, pattern); f != nullptr && f->error != 0) {
    errno = f->error;
    return nullptr;
  }
  return mkdtemp(pattern);
}

DIR* Opendir(const char* path) {
  if (const Effect* f = Hit(kOpendir, path); f != nullptr && f->error != 0) {
    errno = f->error;
    return nullptr;
  }
  return opendir(path);
}

struct dirent* Readdir(DIR* dir) {
  if (const Effect* f = Hit(kReaddir, nullptr); f != nullptr && f->error != 0) {
    errno = f->error;
    return nullptr;
  }
  struct dirent* entry = readdir(dir);
  if (entry != nullptr && g_plan.untyped) entry->d_type = DT_UNKNOWN;
  return entry;
}

int Closedir(DIR* dir) { return closedir(dir); }

char* Realpath(const char* path) {
  if (const Effect* f = Hit(kRealpath, path); f != nullptr && f->error != 0) {
    errno = f->error;
    return nullptr;
  }
  return realpath(path, nullptr);
}

int Pipe(int handles[2], int flags) { FAIL_OR(kPipe, nullptr, pipe2(handles, flags)); }
// Only on systems without closefrom: no fault here.
int CloseOnExec(int handle) { return fcntl(handle, F_SETFD, FD_CLOEXEC); }

int Spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
          const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  if (const Effect* f = Hit(kSpawn, path); f != nullptr && f->error != 0) return f->error;
  return posix_spawn(child, path, actions, attributes, argv, envp);
}

pid_t Waitpid(pid_t child, int* status, int options) {
  FAIL_OR(kWaitpid, nullptr, waitpid(child, status, options));
}
// A fault of waiting for the child is one of waitpid: the plan names no second kind.
int Waitid(pid_t child, siginfo_t* info, int options) {
  FAIL_OR(kWaitpid, nullptr, waitid(P_PID, static_cast<id_t>(child), info, options));
}
int Kill(pid_t process, int signal) { FAIL_OR(kKill, nullptr, kill(process, signal)); }
int Poll(struct pollfd* handles, nfds_t count, int milliseconds) {
  FAIL_OR(kPoll, nullptr, poll(handles, count, milliseconds));
}
// Without a process handle the runner looks at the child every millisecond: no fault here.
int PidOpen(pid_t child) { return static_cast<int>(syscall(SYS_pidfd_open, child, 0)); }

int64_t MonotonicMs() {
  Hit(kMonotonic, nullptr);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return ms + g_plan.ahead * 1000;
}

time_t Now() {
  Hit(kNow, nullptr);
  time_t now = time(nullptr);
  return now + static_cast<time_t>(g_plan.ahead);
}

void SleepMs(int milliseconds) {
  Hit(kSleep, nullptr);
  struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

// The control file's clock and pause: counted, for a kill or a term at them; the clock is not
// moved by a leap, as the look only compares it with the file's own times.
int64_t WallClockNs() {
  Hit(kWallClock, nullptr);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
void PauseMs(int64_t milliseconds) {
  Hit(kPause, nullptr);
  struct timespec pause = {static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

int Setgroups(size_t count, const gid_t* groups) {
  FAIL_OR(kSetgroups, nullptr, setgroups(count, groups));
}
int Setgid(gid_t group) { FAIL_OR(kSetgid, nullptr, setgid(group)); }
int Setuid(uid_t user) { FAIL_OR(kSetuid, nullptr, setuid(user)); }
// These two never fail: counted, for a kill or a leap at them.
uid_t Geteuid() {
  Hit(kGeteuid, nullptr);
  return geteuid();
}
pid_t Getpid() {
  Hit(kGetpid, nullptr);
  return getpid();
}
int Sigaction(int signal, const struct sigaction* action) {
  FAIL_OR(kSigaction, nullptr, sigaction(signal, action, nullptr));
}
bool LocalTime(time_t when, struct tm* parts) {
  if (const Effect* f = Hit(kLocalTime, nullptr); f != nullptr && f->error != 0) {
    errno = f->error;
    return false;
  }
  return localtime_r(&when, parts) != nullptr;
}

}  // namespace seam
