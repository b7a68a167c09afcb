// The system calls of the companions' host files. A test build routes them through a fault
// injector (companion_faults.cpp); the products call the system directly.
#pragma once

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

#include <cstdint>
#include <cstdlib>

#if defined(QUORIN_COMPANION_FAULTS)
#include "companion/companion_faults.h"
#else
namespace seam {

inline int Open(const char* path, int flags, mode_t mode = 0) { return open(path, flags, mode); }
inline int Close(int handle) { return close(handle); }
inline ssize_t Read(int handle, void* buffer, size_t size) { return read(handle, buffer, size); }
inline ssize_t Pread(int handle, void* buffer, size_t size, off_t offset) {
  return pread(handle, buffer, size, offset);
}
inline ssize_t Write(int handle, const void* buffer, size_t size) {
  return write(handle, buffer, size);
}
inline ssize_t Pwrite(int handle, const void* buffer, size_t size, off_t offset) {
  return pwrite(handle, buffer, size, offset);
}
inline int Fstat(int handle, struct stat* info) { return fstat(handle, info); }
inline int Stat(const char* path, struct stat* info) { return stat(path, info); }
inline int Fchmod(int handle, mode_t mode) { return fchmod(handle, mode); }
inline int Fsync(int handle) { return fsync(handle); }
inline int Fdatasync(int handle) { return fdatasync(handle); }
// Starts writing a file's data to disk without waiting, so that the fsyncs after it find the
// data of many files on its way at once.
inline int StartWriteback(int handle) {
  return sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
}
inline int Ftruncate(int handle, off_t size) { return ftruncate(handle, size); }
inline int Flock(int handle, int operation) { return flock(handle, operation); }
inline int Link(const char* from, const char* to) { return link(from, to); }
// A rename that fails with EEXIST rather than replace a file.
inline int RenameNoReplace(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u));
}
// A rename that replaces what is there (a file kept in one piece, such as a state).
inline int Rename(const char* from, const char* to) { return rename(from, to); }
inline int Unlink(const char* path) { return unlink(path); }
// The same calls on a name in a folder held open, so that a swap of a folder on its path
// between two calls changes nothing.
inline int OpenAt(int folder, const char* name, int flags, mode_t mode = 0) {
  return openat(folder, name, flags, mode);
}
inline int LinkAt(int folder, const char* from, const char* to) {
  return linkat(folder, from, folder, to, 0);
}
inline int RenameNoReplaceAt(int folder, const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, folder, from, folder, to, 1u));
}
inline int UnlinkAt(int folder, const char* name, int flags) {
  return unlinkat(folder, name, flags);
}
inline DIR* Fdopendir(int handle) { return fdopendir(handle); }
inline ssize_t ReadlinkAt(int handle, char* buffer, size_t size) {
  return readlinkat(handle, "", buffer, size);
}
inline int Rmdir(const char* path) { return rmdir(path); }
inline char* Mkdtemp(char* pattern) { return mkdtemp(pattern); }
inline DIR* Opendir(const char* path) { return opendir(path); }
inline struct dirent* Readdir(DIR* dir) { return readdir(dir); }
inline int Closedir(DIR* dir) { return closedir(dir); }
inline char* Realpath(const char* path) { return realpath(path, nullptr); }
inline int Pipe(int handles[2], int flags) { return pipe2(handles, flags); }
inline int Spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  return posix_spawn(child, path, actions, attributes, argv, envp);
}
inline pid_t Waitpid(pid_t child, int* status, int options) {
  return waitpid(child, status, options);
}
// waitid for one child: with WNOWAIT it tells of an end and leaves the child to be reaped.
inline int Waitid(pid_t child, siginfo_t* info, int options) {
  return waitid(P_PID, static_cast<id_t>(child), info, options);
}
inline int Kill(pid_t process, int signal) { return kill(process, signal); }
inline int Poll(struct pollfd* handles, nfds_t count, int milliseconds) {
  return poll(handles, count, milliseconds);
}
inline int PidOpen(pid_t child) { return static_cast<int>(syscall(SYS_pidfd_open, child, 0)); }
// Milliseconds of a clock that never goes back.
inline int64_t MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
inline time_t Now() { return time(nullptr); }
inline void SleepMs(int milliseconds) {
  struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}
inline int Setgroups(size_t count, const gid_t* groups) { return setgroups(count, groups); }
inline int Setgid(gid_t group) { return setgid(group); }
inline int Setuid(uid_t user) { return setuid(user); }
inline uid_t Geteuid() { return geteuid(); }
inline pid_t Getpid() { return getpid(); }
inline int Sigaction(int signal, const struct sigaction* action) {
  return sigaction(signal, action, nullptr);
}
// localtime_r: false (errno set) when the time has no local form.
inline bool LocalTime(time_t when, struct tm* parts) { return localtime_r(&when, parts) != nullptr; }

}  // namespace seam
#endif
