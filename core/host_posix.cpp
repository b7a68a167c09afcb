// The host layer on POSIX systems (Linux first): files, the program's path, the command line,
// signals and the exit. Names that do not exist as written are looked up without regard to the
// case of a to z, as the file systems this tool's catalogues come from do.
#include "core/host.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "core/host_calls.h"

const bool kHostSlashEndsFolder = true;

namespace {

int g_argc = 0;
char** g_argv = nullptr;
void (*g_interruptHandler)() = nullptr;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Rewrites path in place, one component at a time, to the names that exist on disk when they
// differ only in the case of a to z. An exact name always wins; among several that differ only
// in case the first in byte order is taken. Matched names have the length of the originals.
bool ResolveIgnoringCase(char* path) {
  size_t length = strlen(path);
  size_t start = 0;
  while (start < length) {
    while (start < length && path[start] == '/') ++start;
    if (start >= length) break;
    size_t end = start;
    while (end < length && path[end] != '/') ++end;
    size_t count = end - start;
    char saved = path[end];
    path[end] = '\0';
    struct stat info;
    bool exact = lstat(path, &info) == 0;
    path[end] = saved;
    if (!exact) {
      char folder[PATH_MAX];
      if (start == 0) {
        strcpy(folder, ".");
      } else {
        memcpy(folder, path, start);
        folder[start] = '\0';
      }
      DIR* dir = opendir(folder);
      if (dir == nullptr) return false;
      char best[NAME_MAX + 1];
      bool found = false;
      while (struct dirent* entry = readdir(dir)) {
        if (strlen(entry->d_name) != count) continue;
        if (!SameIgnoringCase(entry->d_name, path + start, count)) continue;
        if (!found || strcmp(entry->d_name, best) < 0) {
          strcpy(best, entry->d_name);
          found = true;
        }
      }
      closedir(dir);
      if (!found) return false;
      memcpy(path + start, best, count);
    }
    start = end;
  }
  return true;
}

int OpenExisting(const char* name, int flags) {
  int handle = SysOpen(name, flags);
  if (handle >= 0 || errno != ENOENT) return handle;
  char resolved[PATH_MAX];
  size_t length = strlen(name);
  if (length >= sizeof resolved) return -1;
  memcpy(resolved, name, length + 1);
  if (!ResolveIgnoringCase(resolved)) {
    errno = ENOENT;
    return -1;
  }
  return SysOpen(resolved, flags);
}

bool IsDevice(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

void OnSigint(int) {
  if (g_interruptHandler) g_interruptHandler();
}

}  // namespace

void HostStartRun(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  // A closed pipe or a file-size limit is a failed write, not a killed process.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // A closed standard handle must not be taken over by a file this run opens: the messages
  // for standard output would then land in that file.
  for (int handle = 0; handle <= 2; ++handle) {
    if (fcntl(handle, F_GETFD) == -1 && errno == EBADF) {
      int placeholder = open("/dev/null", handle == 0 ? O_RDONLY : O_WRONLY);
      if (placeholder >= 0 && placeholder != handle) {
        dup2(placeholder, handle);
        close(placeholder);
      }
    }
  }
}

int HostProgramPath(char* out, int size) {
  static char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  const char* source = path;
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) {
    source = (g_argc > 0 && g_argv[0]) ? g_argv[0] : "";
    length = static_cast<ssize_t>(strlen(source));
  }
  int count = length < size ? static_cast<int>(length) : size;
  memcpy(out, source, static_cast<size_t>(count));
  return count;
}

int HostArgumentPieceCount() { return g_argc > 1 ? g_argc - 1 : 0; }

const char* HostArgumentPiece(int index) {
  return (index >= 1 && index < g_argc && g_argv[index]) ? g_argv[index] : "";
}

int HostOpen(const char* name, HostAccess access, HostFile* file) {
  int flags = O_CLOEXEC | O_NOCTTY | (access == HostAccess::kRead ? O_RDONLY : O_RDWR | O_APPEND);
  int handle = OpenExisting(name, flags);
  if (handle < 0) return errno ? errno : ENOENT;
  struct stat info;
  int error = fstat(handle, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (error != 0) {
    SysClose(handle);
    return error;
  }
  file->handle = handle;
  file->device = IsDevice(info.st_mode);
  // Runs that append to the same file at once wait for each other instead of interleaving.
  if (access == HostAccess::kAppend && S_ISREG(info.st_mode)) {
    while (flock(handle, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  return 0;
}

long HostRead(const HostFile& file, char* buffer, long size) {
  for (;;) {
    ssize_t count = SysRead(file.handle, buffer, static_cast<size_t>(size));
    if (count >= 0) return static_cast<long>(count);
    if (errno != EINTR) return -errno;
  }
}

long HostReadAt(const HostFile& file, int64_t offset, char* buffer, long size) {
  long done = 0;
  while (done < size) {
    ssize_t count = SysPread(file.handle, buffer + done, static_cast<size_t>(size - done),
                             static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    done += count;
  }
  return done;
}

long HostWrite(const HostFile& file, const char* buffer, long size) {
  for (;;) {
    ssize_t count = SysWrite(file.handle, buffer, static_cast<size_t>(size));
    if (count >= 0) return static_cast<long>(count);
    if (errno != EINTR) return -errno;
  }
}

int64_t HostFileSize(const HostFile& file) {
  struct stat info;
  if (fstat(file.handle, &info) != 0) return -errno;
  return static_cast<int64_t>(info.st_size);
}

int HostTruncate(const HostFile& file, int64_t size) {
  for (;;) {
    if (SysFtruncate(file.handle, static_cast<off_t>(size)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int HostClose(HostFile& file) {
  int handle = file.handle;
  file.handle = -1;
  if (handle < 0) return 0;
  // The handle is gone even when close reports EINTR; closing again could hit another file.
  if (SysClose(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

HostFile HostStandardOutput() {
  HostFile file;
  file.handle = 1;
  struct stat info;
  file.device = fstat(1, &info) != 0 || IsDevice(info.st_mode);
  return file;
}

void HostOnInterrupt(void (*handler)()) {
  g_interruptHandler = handler;
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnSigint;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void HostExit(int code) { _exit(code); }
