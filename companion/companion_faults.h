// Test builds only: the companions' system calls routed through a fault injector, which can
// make the N-th call of one kind fail as the system would, or end the process right there.
//
//   QUORIN_COMPANION_FAULT=<kind>:<N>:<what>[@<path part>][,...]   up to eight faults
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
//     @<path part>: count only the calls on a path that holds this text
//   QUORIN_COMPANION_FAULT_LOG=<file>   each injected fault appends "<kind> <N> <what> <path>"
#pragma once

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>

namespace seam {

int Open(const char* path, int flags, mode_t mode = 0);
int Close(int handle);
ssize_t Read(int handle, void* buffer, size_t size);
ssize_t Pread(int handle, void* buffer, size_t size, off_t offset);
ssize_t Write(int handle, const void* buffer, size_t size);
ssize_t Pwrite(int handle, const void* buffer, size_t size, off_t offset);
int Fstat(int handle, struct stat* info);
int Stat(const char* path, struct stat* info);
int Fchmod(int handle, mode_t mode);
int Fsync(int handle);
int Fdatasync(int handle);
int StartWriteback(int handle);
int Ftruncate(int handle, off_t size);
int Flock(int handle, int operation);
int Link(const char* from, const char* to);
int RenameNoReplace(const char* from, const char* to);
int Rename(const char* from, const char* to);
int Unlink(const char* path);
int OpenAt(int folder, const char* name, int flags, mode_t mode = 0);
int LinkAt(int folder, const char* from, const char* to);
int RenameNoReplaceAt(int folder, const char* from, const char* to);
int UnlinkAt(int folder, const char* name, int flags);
DIR* Fdopendir(int handle);
ssize_t ReadlinkAt(int handle, char* buffer, size_t size);
int Rmdir(const char* path);
char* Mkdtemp(char* pattern);
DIR* Opendir(const char* path);
struct dirent* Readdir(DIR* dir);
int Closedir(DIR* dir);
char* Realpath(const char* path);
int Pipe(int handles[2], int flags);
int Spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
          const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
pid_t Waitpid(pid_t child, int* status, int options);
int Waitid(pid_t child, siginfo_t* info, int options);
int Kill(pid_t process, int signal);
int Poll(struct pollfd* handles, nfds_t count, int milliseconds);
int PidOpen(pid_t child);
int64_t MonotonicMs();
time_t Now();
void SleepMs(int milliseconds);
int Setgroups(size_t count, const gid_t* groups);
int Setgid(gid_t group);
int Setuid(uid_t user);
uid_t Geteuid();
pid_t Getpid();
int Sigaction(int signal, const struct sigaction* action);
bool LocalTime(time_t when, struct tm* parts);

}  // namespace seam
