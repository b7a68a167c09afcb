// The host layer on POSIX systems (Linux first): files, the program's path, the command line,
// signals and the exit. Names that do not exist as written are looked up without regard to the
// case of a to z, as the file systems this tool's catalogues come from do; so is the target of a
// symbolic link that leads nowhere as written.
#include "core/ascii.h"
#include "core/host.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/host_calls.h"

const bool kHostSlashEndsFolder = true;
const int kHostIoError = EIO;

namespace {

int g_argc = 0;
char** g_argv = nullptr;
volatile sig_atomic_t g_interruptExitCode = 0;

bool SameIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (!SameLetterCase(a[i], b[i])) return false;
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

bool IsDevice(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

bool NamesDevice(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && IsDevice(info.st_mode);
}

// Opens without waiting: a FIFO opened for reading does not wait for a writer, one opened for
// writing fails with ENXIO when nobody reads it. A device is opened for writing only, so that a
// pipe whose reader has gone away is a failed write rather than a pipe this run holds open.
int OpenAs(const char* name, HostAccess access) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (access == HostAccess::kRead) {
    flags |= O_RDONLY;
  } else {
    flags |= NamesDevice(name) ? O_WRONLY : O_RDWR | O_APPEND;
  }
  for (;;) {
    int handle = SysOpen(name, flags);
    if (handle >= 0 || errno != EINTR) return handle;
  }
}

// As many symbolic links in a row as Linux follows.
constexpr int kMostLinksFollowed = 40;

// Replaces path, a symbolic link, by its target: as written when absolute, else in the link's
// folder. False when it cannot be read or the result would not fit.
bool ReplaceByLinkTarget(char (&path)[PATH_MAX]) {
  char target[PATH_MAX];
  ssize_t length = SysReadlink(path, target, sizeof target - 1);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof target - 1)) return false;
  target[length] = '\0';
  const char* slash = strrchr(path, '/');
  size_t folder = target[0] == '/' || slash == nullptr ? 0 : static_cast<size_t>(slash - path + 1);
  if (folder + static_cast<size_t>(length) >= sizeof path) return false;
  memcpy(path + folder, target, static_cast<size_t>(length) + 1);
  return true;
}

// Follows name to the file it leads to: each name looked up as written, else without regard to
// case, and each symbolic link replaced by its target, looked up the same way. True when path
// names a file or folder that is there; false when the chain ends at a name that is not, which
// path then holds as far as it was found. name must be shorter than PATH_MAX.
bool FollowToFile(const char* name, char (&path)[PATH_MAX]) {
  memcpy(path, name, strlen(name) + 1);
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat info;
    if (!ResolveIgnoringCase(path) || lstat(path, &info) != 0) return false;
    if (!S_ISLNK(info.st_mode)) return true;
    if (!ReplaceByLinkTarget(path)) return false;
  }
  return false;
}

int OpenExisting(const char* name, HostAccess access) {
  int handle = OpenAs(name, access);
  if (handle >= 0 || errno != ENOENT) return handle;
  char found[PATH_MAX];
  if (strlen(name) >= sizeof found) return -1;
  if (!FollowToFile(name, found)) {
    errno = ENOENT;
    return -1;
  }
  return OpenAs(found, access);
}

// Waits for an exclusive lock on the whole file, so that runs appending to it at once do not
// interleave. Where flock is not served (NFS without it answers ENOLCK), an open file
// description's record lock, which NFS serves and which, unlike a process's record lock, no
// close of another handle to the same file lets go; then a process's record lock on kernels
// without those. Where no lock is served at all, the file is appended to unlocked.
void LockWholeFile(int handle) {
  int result;
  while ((result = SysFlock(handle, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (result == 0) return;
  struct flock lock;
  memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // from the start, l_len 0: the whole file, however it grows
  while ((result = SysFcntlLock(handle, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
  }
  if (result == 0 || errno != EINVAL) return;
  while (SysFcntlLock(handle, F_SETLKW, &lock) != 0 && errno == EINTR) {
  }
}

// A file name on this host, looked up as a shell does for a command: a name with a "/" from the
// working folder, a bare name in the folders of PATH. Its real path into path, or false.
bool FindCommand(const char* name, char (&path)[PATH_MAX]) {
  if (*name == '\0') return false;
  if (strchr(name, '/') != nullptr) return realpath(name, path) != nullptr;
  const char* folders = getenv("PATH");
  if (folders == nullptr) return false;
  size_t nameLength = strlen(name);
  for (const char* folder = folders;; ++folder) {
    const char* end = strchr(folder, ':');
    size_t length = end != nullptr ? static_cast<size_t>(end - folder) : strlen(folder);
    char candidate[PATH_MAX];
    if (length + 1 + nameLength < sizeof candidate) {
      // An empty entry is the working folder, as for the shell.
      if (length == 0) {
        candidate[0] = '.';
        length = 1;
      } else {
        memcpy(candidate, folder, length);
      }
      candidate[length] = '/';
      memcpy(candidate + length + 1, name, nameLength + 1);
      struct stat info;
      if (stat(candidate, &info) == 0 && S_ISREG(info.st_mode) && access(candidate, X_OK) == 0) {
        return realpath(candidate, path) != nullptr;
      }
    }
    if (end == nullptr) return false;
    folder = end;
  }
}

// Async-signal-safe: the exit and nothing else.
void OnSigint(int) { _exit(g_interruptExitCode); }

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
  ssize_t length = SysReadlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path - 1)) {
    // Without the kernel's link, the file the shell started, never the working folder's.
    length = 0;
    if (g_argc > 0 && g_argv[0] != nullptr && FindCommand(g_argv[0], path)) {
      length = static_cast<ssize_t>(strlen(path));
    }
  }
  int count = length < size ? static_cast<int>(length) : size;
  memcpy(out, path, static_cast<size_t>(count));
  return static_cast<int>(length);
}

int HostFileBehind(const char* name, char* out, int size) {
  static char path[PATH_MAX];
  const char* behind = name;
  if (strlen(name) < sizeof path) {
    FollowToFile(name, path);
    behind = path;
  }
  size_t length = strlen(behind);
  memcpy(out, behind, length < static_cast<size_t>(size) ? length : static_cast<size_t>(size));
  return static_cast<int>(length);
}

int HostArgumentPieceCount() { return g_argc > 1 ? g_argc - 1 : 0; }

const char* HostArgumentPiece(int index) {
  return (index >= 1 && index < g_argc && g_argv[index]) ? g_argv[index] : "";
}

int HostOpen(const char* name, HostAccess access, HostFile* file) {
  int handle = OpenExisting(name, access);
  if (handle < 0) return errno ? errno : ENOENT;
  struct stat info;
  int error = fstat(handle, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  // Opened without waiting; from here on reads and writes wait as usual.
  int flags = error == 0 ? fcntl(handle, F_GETFL) : -1;
  if (error == 0 && (flags < 0 || fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = errno;
  if (error != 0) {
    SysClose(handle);
    return error;
  }
  file->handle = handle;
  file->device = IsDevice(info.st_mode);
  if (access == HostAccess::kAppend && S_ISREG(info.st_mode)) LockWholeFile(handle);
  return 0;
}

bool HostOpenFoundNoFile(int error) {
  switch (error) {
    case ENOENT:        // the name, or a folder on its path, does not exist
    case ENOTDIR:       // a folder on its path is a file
    case EISDIR:        // it names a folder
    case EACCES:        // it may not be read
    case EPERM:
    case ENAMETOOLONG:  // the name is too long for the system
    case ELOOP:         // symbolic links that lead nowhere
    case ENXIO:         // a socket, or a device with nothing behind it
    case ENODEV:
      return true;
    default:
      return false;
  }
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

void HostEndOnInterrupt(int code) {
  struct sigaction action;
  // A run started in the background by a shell without job control inherits Ctrl-C ignored.
  if (sigaction(SIGINT, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;
  g_interruptExitCode = code;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnSigint;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void HostExit(int code) { _exit(code); }

bool HostNameOnDisk(const char* name, char* out, int size) {
  char resolved[PATH_MAX];
  size_t length = strlen(name);
  if (length >= sizeof resolved || length >= static_cast<size_t>(size)) return false;
  memcpy(resolved, name, length + 1);
  struct stat info;
  if (lstat(resolved, &info) != 0 && !ResolveIgnoringCase(resolved)) return false;
  memcpy(out, resolved, length + 1);
  return true;
}
