// The companions' system calls as the products make them: each one directly.
#include "companion/companion_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace seam {

int Open(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }
int Close(int handle) { return close(handle); }
ssize_t Read(int handle, void* buffer, size_t size) { return read(handle, buffer, size); }
ssize_t Pread(int handle, void* buffer, size_t size, off_t offset) {
  return pread(handle, buffer, size, offset);
}
ssize_t Write(int handle, const void* buffer, size_t size) {
  return write(handle, buffer, size);
}
ssize_t Pwrite(int handle, const void* buffer, size_t size, off_t offset) {
  return pwrite(handle, buffer, size, offset);
}
int Fstat(int handle, struct stat* info) { return fstat(handle, info); }
int Stat(const char* path, struct stat* info) { return stat(path, info); }
int Access(const char* path, int mode) { return access(path, mode); }
int Fchmod(int handle, mode_t mode) { return fchmod(handle, mode); }
int Fsync(int handle) { return fsync(handle); }
int Fdatasync(int handle) { return fdatasync(handle); }
// Starts writing a file's data to disk without waiting, so that the fsyncs after it find the
// data of many files on its way at once.
int StartWriteback(int handle) {
  return sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
}
int Ftruncate(int handle, off_t size) { return ftruncate(handle, size); }
int Flock(int handle, int operation) { return flock(handle, operation); }
int Link(const char* from, const char* to) { return link(from, to); }
// A rename that fails with EEXIST rather than replace a file.
int RenameNoReplace(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u));
}
// A rename that replaces what is there (a file kept in one piece, such as a state).
int Rename(const char* from, const char* to) { return rename(from, to); }
int Unlink(const char* path) { return unlink(path); }
// The same calls on a name in a folder held open, so that a swap of a folder on its path
// between two calls changes nothing.
int OpenAt(int folder, const char* name, int flags, mode_t mode) {
  return openat(folder, name, flags, mode);
}
int LinkAt(int folder, const char* from, const char* to) {
  return linkat(folder, from, folder, to, 0);
}
int RenameNoReplaceAt(int folder, const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, folder, from, folder, to, 1u));
}
int UnlinkAt(int folder, const char* name, int flags) {
  return unlinkat(folder, name, flags);
}
DIR* Fdopendir(int handle) { return fdopendir(handle); }
ssize_t ReadlinkAt(int handle, char* buffer, size_t size) {
  return readlinkat(handle, "", buffer, size);
}
int Rmdir(const char* path) { return rmdir(path); }
char* Mkdtemp(char* pattern) { return mkdtemp(pattern); }
DIR* Opendir(const char* path) { return opendir(path); }
struct dirent* Readdir(DIR* dir) { return readdir(dir); }
int Closedir(DIR* dir) { return closedir(dir); }
char* Realpath(const char* path) { return realpath(path, nullptr); }
int Pipe(int handles[2], int flags) { return pipe2(handles, flags); }
int CloseOnExec(int handle) { return fcntl(handle, F_SETFD, FD_CLOEXEC); }
int Spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  return posix_spawn(child, path, actions, attributes, argv, envp);
}
pid_t Waitpid(pid_t child, int* status, int options) {
  return waitpid(child, status, options);
}
// waitid for one child: with WNOWAIT it tells of an end and leaves the child to be reaped.
int Waitid(pid_t child, siginfo_t* info, int options) {
  return waitid(P_PID, static_cast<id_t>(child), info, options);
}
int Kill(pid_t process, int signal) { return kill(process, signal); }
int Poll(struct pollfd* handles, nfds_t count, int milliseconds) {
  return poll(handles, count, milliseconds);
}
int PidOpen(pid_t child) { return static_cast<int>(syscall(SYS_pidfd_open, child, 0)); }
// Milliseconds of a clock that never goes back.
int64_t MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
time_t Now() { return time(nullptr); }
void SleepMs(int milliseconds) {
  struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}
int64_t WallClockNs() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
void PauseMs(int64_t milliseconds) {
  struct timespec pause = {static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}
int Setgroups(size_t count, const gid_t* groups) { return setgroups(count, groups); }
int Setgid(gid_t group) { return setgid(group); }
int Setuid(uid_t user) { return setuid(user); }
uid_t Geteuid() { return geteuid(); }
pid_t Getpid() { return getpid(); }
int Sigaction(int signal, const struct sigaction* action) {
  return sigaction(signal, action, nullptr);
}
// localtime_r: false (errno set) when the time has no local form.
bool LocalTime(time_t when, struct tm* parts) { return localtime_r(&when, parts) != nullptr; }

}  // namespace seam
