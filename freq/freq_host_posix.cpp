// quorin-freq's host layer on POSIX systems: the only place where it calls the system.
#include "freq/freq_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr size_t kMaxChildOutput = 4096;
constexpr const char* kFolderPrefix = "quorin-freq.";
constexpr mode_t kAnswerMode = 0644;
// A base folder longer than this would make the answers' paths long words for binkd's log.
constexpr size_t kMaxBaseLength = 160;

int WriteFully(int handle, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(handle, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int64_t FreqClockMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int CloseKeepingError(int handle, int error) {
  if (close(handle) != 0 && error == 0) error = errno;
  return error;
}

void CloseOnExecAbove(int first) {
#if defined(CLOSE_RANGE_CLOEXEC)
  if (close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  DIR* dir = opendir("/proc/self/fd");
  if (dir != nullptr) {
    int own = dirfd(dir);
    while (struct dirent* entry = readdir(dir)) {
      int handle = atoi(entry->d_name);
      if (handle >= first && handle != own) fcntl(handle, F_SETFD, FD_CLOEXEC);
    }
    closedir(dir);
    return;
  }
  long last = sysconf(_SC_OPEN_MAX);
  for (int handle = first; handle < last; ++handle) fcntl(handle, F_SETFD, FD_CLOEXEC);
}

// Removes the plain files in the open folder; links and folders in it are left.
void EmptyFolder(int folder) {
  int listing = dup(folder);
  if (listing < 0) return;
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    close(listing);
    return;
  }
  while (struct dirent* entry = readdir(dir)) {
    struct stat info;
    if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(dir);
}

}  // namespace

void FreqStartRun() {
  signal(SIGPIPE, SIG_IGN);
  CloseOnExecAbove(STDERR_FILENO + 1);
}

FreqFileRead FreqReadFile(const std::string& path, size_t limit) {
  FreqFileRead result;
  int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    result.error = errno;
    return result;
  }
  struct stat info;
  if (fstat(handle, &info) != 0) {
    result.error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  if (result.error != 0) {
    close(handle);
    return result;
  }
  result.bytes.resize(limit + 1);
  size_t done = 0;
  while (done < limit + 1) {
    ssize_t n = read(handle, result.bytes.data() + done, limit + 1 - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  result.complete = result.error == 0 && done <= limit;
  result.bytes.resize(done > limit ? limit : done);
  close(handle);
  return result;
}

std::string FreqTemporaryBase() {
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && strlen(tmpdir) < kMaxBaseLength &&
      strpbrk(tmpdir, " \t\r\n") == nullptr) {
    std::string base = tmpdir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
  }
  return "/tmp";
}

int FreqMakePrivateFolder(const std::string& base, std::string* path) {
  std::string pattern = base + "/" + kFolderPrefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return errno;
  *path = pattern;
  return 0;
}

int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds) {
  int top = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return 0;
  DIR* dir = fdopendir(top);
  if (dir == nullptr) {
    close(top);
    return 0;
  }
  int removed = 0;
  time_t now = time(nullptr);
  uid_t me = geteuid();
  while (struct dirent* entry = readdir(dir)) {
    if (strncmp(entry->d_name, kFolderPrefix, strlen(kFolderPrefix)) != 0) continue;
    struct stat info;
    if (fstatat(top, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode) || info.st_uid != me) continue;
    if (now - info.st_mtime <= maxAgeSeconds) continue;
    int folder = openat(top, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    EmptyFolder(folder);
    close(folder);
    if (unlinkat(top, entry->d_name, AT_REMOVEDIR) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

void FreqRemoveFolder(const std::string& path) {
  int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    EmptyFolder(folder);
    close(folder);
  }
  rmdir(path.c_str());
}

int FreqCreateAnswerFile(const std::string& path) {
  int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    kAnswerMode);
  if (handle < 0) return errno;
  // Whatever the umask binkd runs with: the file is read by binkd and kept by nobody else.
  int error = fchmod(handle, kAnswerMode) == 0 ? 0 : errno;
  return CloseKeepingError(handle, error);
}

int FreqRegularFileSize(const std::string& path, uint64_t* size) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  *size = static_cast<uint64_t>(info.st_size);
  return 0;
}

int FreqRemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

int FreqAppendToFile(const std::string& path, const std::string& text) {
  int handle = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                    kAnswerMode);
  if (handle < 0) return errno;
  struct stat before;
  if (fstat(handle, &before) != 0) return CloseKeepingError(handle, errno);
  int error = WriteFully(handle, text.data(), text.size());
  // A line cut short could name the folder instead of a file, which makes binkd give up the
  // whole session: what this run added goes again. binkd runs a session's processors one after
  // another, so no other one appends meanwhile.
  if (error != 0) ftruncate(handle, before.st_size);
  return CloseKeepingError(handle, error);
}

void FreqWriteError(const std::string& line) {
  std::string text = line + "\n";
  WriteFully(STDERR_FILENO, text.data(), text.size());
}

int FreqWriteOutput(const std::string& text) {
  return WriteFully(STDOUT_FILENO, text.data(), text.size());
}

std::string FreqErrorText(int error) { return strerror(error); }

FreqChildRun FreqRunChild(const std::string& program, const std::vector<std::string>& args,
                          int seconds) {
  FreqChildRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t child = -1;
  int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (error != 0) {
    close(out[0]);
    run.error = error;
    return run;
  }
  int64_t deadline = FreqClockMs() + static_cast<int64_t>(seconds) * 1000;
  int exitHandle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  bool outputOpen = true;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    int64_t left = deadline - FreqClockMs();
    if (left <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    struct pollfd waits[2] = {{outputOpen ? out[0] : -1, POLLIN, 0}, {exitHandle, POLLIN, 0}};
    int wait = exitHandle >= 0 || outputOpen ? static_cast<int>(std::min<int64_t>(left, 1000)) : 1;
    poll(waits, 2, wait);
    if (outputOpen && (waits[0].revents & (POLLIN | POLLHUP)) != 0) {
      char buffer[1024];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0 && run.output.size() < kMaxChildOutput) run.output.append(buffer, n);
      if (n == 0 || (n < 0 && errno != EINTR)) outputOpen = false;
    }
  }
  // What it wrote before it ended, without waiting for a child of its own that holds the pipe.
  while (outputOpen && run.output.size() < kMaxChildOutput) {
    struct pollfd wait = {out[0], POLLIN, 0};
    if (poll(&wait, 1, 0) <= 0) break;
    char buffer[1024];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (exitHandle >= 0) close(exitHandle);
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (!run.timedOut && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

int64_t FreqClockSeconds() { return FreqClockMs() / 1000; }

std::string FreqProgramPath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  return std::string(path, static_cast<size_t>(n));
}

int FreqRealPath(const std::string& path, std::string* real) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return errno;
  *real = resolved;
  free(resolved);
  return 0;
}
