// The system calls of the companions' host files, called as seam::<call>. The products link
// companion_calls_posix.cpp, which makes each call directly; a test build links a fault injector
// in its place, so that no product header or object holds a test's hook.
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
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace seam {

int Open(const char* path, int flags, mode_t mode = 0);
int Close(int handle);
ssize_t Read(int handle, void* buffer, size_t size);
ssize_t Pread(int handle, void* buffer, size_t size, off_t offset);
ssize_t Write(int handle, const void* buffer, size_t size);
ssize_t Pwrite(int handle, const void* buffer, size_t size, off_t offset);
int Fstat(int handle, struct stat* info);
int Stat(const char* path, struct stat* info);
// access(2) on a path, as the real user and group.
int Access(const char* path, int mode);
int Fchmod(int handle, mode_t mode);
int Fsync(int handle);
int Fdatasync(int handle);
// Starts writing a file's data to disk without waiting, so that the fsyncs after it find the
// data of many files on its way at once.
int StartWriteback(int handle);
int Ftruncate(int handle, off_t size);
int Flock(int handle, int operation);
int Link(const char* from, const char* to);
// A rename that fails with EEXIST rather than replace a file.
int RenameNoReplace(const char* from, const char* to);
// A rename that replaces what is there (a file kept in one piece, such as a state).
int Rename(const char* from, const char* to);
int Unlink(const char* path);
// The same calls on a name in a folder held open, so that a swap of a folder on its path
// between two calls changes nothing.
int OpenAt(int folder, const char* name, int flags, mode_t mode = 0);
int LinkAt(int folder, const char* from, const char* to);
int RenameNoReplaceAt(int folder, const char* from, const char* to);
int UnlinkAt(int folder, const char* name, int flags);
DIR* Fdopendir(int handle);
// What the link held open as handle (O_PATH | O_NOFOLLOW) points to.
ssize_t ReadlinkAt(int handle, char* buffer, size_t size);
int Rmdir(const char* path);
char* Mkdtemp(char* pattern);
DIR* Opendir(const char* path);
struct dirent* Readdir(DIR* dir);
int Closedir(DIR* dir);
char* Realpath(const char* path);
int Pipe(int handles[2], int flags);
// Marks the handle to be closed in a program it starts (fcntl FD_CLOEXEC).
int CloseOnExec(int handle);
int Spawn(pid_t* child, const char* path, const posix_spawn_file_actions_t* actions,
          const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
pid_t Waitpid(pid_t child, int* status, int options);
// waitid for one child: with WNOWAIT it tells of an end and leaves the child to be reaped.
int Waitid(pid_t child, siginfo_t* info, int options);
int Kill(pid_t process, int signal);
int Poll(struct pollfd* handles, nfds_t count, int milliseconds);
int PidOpen(pid_t child);
// Milliseconds of a clock that never goes back.
int64_t MonotonicMs();
time_t Now();
void SleepMs(int milliseconds);
// The control file's look: the time of day in nanoseconds since the epoch, and its wait for a
// freshly written file to settle (counted apart from the companions' own waits, which a test's
// plan counts: whether the file was fresh depends on the machine's speed).
int64_t WallClockNs();
void PauseMs(int64_t milliseconds);
int Setgroups(size_t count, const gid_t* groups);
int Setgid(gid_t group);
int Setuid(uid_t user);
uid_t Geteuid();
pid_t Getpid();
int Sigaction(int signal, const struct sigaction* action);
// localtime_r: false (errno set) when the time has no local form.
bool LocalTime(time_t when, struct tm* parts);

}  // namespace seam
