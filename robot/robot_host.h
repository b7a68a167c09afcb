// The robot's seam to the operating system: the folder and its users, the locks, message files,
// new files that never replace another, the in-place mark, and the flushes to disk. Errors are
// errno values (0 is success); nothing else of the system leaks above this header. Every call
// goes through the companions' seam (companion/companion_calls.h, companion_calls_win32.h on
// Windows), for which a test build links a fault injector.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Calls each(name, maybeFile) for every name in the folder but "." and "..". maybeFile is false
// for names the folder itself reports as folders, links or devices.
int RobotListFolder(const std::string& folder,
                    const std::function<void(const char* name, bool maybeFile)>& each);

struct RobotLock {
  int handle = -1;
};
// Opens (creating it if needed, readable by its owner only) and waits, waitSeconds at most, for
// the exclusive lock of the lock file at path, as WaitForTheLock (lock_wait.h) tells: ETIMEDOUT
// when another process held it too long, EINTR when a stop signal ended the wait, EPERM when
// the file is another user's.
int RobotTakeLock(const std::string& path, int waitSeconds, RobotLock* lock);
// The record the lock file keeps between runs (the MSGID serial, the help texts sent), and its
// update: written over the old one from its start, then cut to its length and flushed, so that
// a crash leaves the old first line or the new one.
std::string RobotReadLockRecord(const RobotLock& lock);
int RobotWriteLockRecord(const RobotLock& lock, const std::string& record);
// Adds lines at the record's end (not flushed: the next RobotFlushFolder takes them to disk).
int RobotAppendLockRecord(const RobotLock& lock, const std::string& lines);
void RobotReleaseLock(RobotLock& lock);

// The tosser's busy file: created exclusively with BusyStamp() in it. EEXIST when another holds
// it; *holder then gets the process id written in it, 0 when it holds none.
int RobotCreateBusyFile(const std::string& path, int* holder);
// What the robot writes in a busy file: its process id and a line end.
std::string BusyStamp();
inline constexpr size_t kMaxBusyStamp = 32;
// Whether the process is gone (a busy file naming it was left by a crash).
bool RobotProcessIsGone(int process);

// Which file a message was read from, so that the mark goes into that same file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
  bool operator<(const FileIdentity& o) const {
    return device != o.device ? device < o.device : inode < o.inode;
  }
};

struct FileRead {
  int error = 0;           // 0, or why the file could not be read
  bool notAFile = false;   // a folder, a link or a device: never opened for its contents
  bool complete = false;   // bytes holds the whole file
  std::string bytes;       // at most the limit
  FileIdentity identity;
};
// Reads up to limit bytes of a regular file, without following a link and without waiting on
// a FIFO.
FileRead RobotReadFile(const std::string& path, size_t limit);
// The first bytes of a file the folder listed as a plain file, as cheaply as the system allows
// (no identity; a folder or a FIFO in its place reads as an error or as nothing).
FileRead RobotReadHead(const std::string& path, size_t limit);
// Whether this process may write the file (open it for writing, then close it): 0 or why not.
int RobotCanWrite(const std::string& path);

// Writes bytes as a new file folder/tempName (never one that exists) with the given mode,
// whatever the umask; *identity receives the file's.
int RobotWriteNewFile(const std::string& folder, const std::string& tempName,
                      const std::string& bytes, unsigned mode, FileIdentity* identity);
// How a reply gets its number: by a hard link, else by a rename that never replaces a file.
enum class NamingWay { kLink, kRename, kNone };
// Gives the file tempName the first free name folder/<N>.msg for N from `first` to `last`,
// never replacing a file; *number receives N. *way is the way that works on this file system;
// it starts as kLink and becomes kRename where there are no hard links, kNone where the file
// system has neither (then the error is the rename's). The temporary name stays on failure.
int RobotNameMessage(const std::string& folder, const std::string& tempName, uint32_t first,
                     uint32_t last, uint32_t* number, NamingWay* way);
// When the file at path was last written, in seconds since the epoch; -1 when that cannot be
// told.
int64_t RobotModifiedAt(const std::string& path);
// Whether folder/name is still the file with this identity and exactly these bytes.
bool RobotFileHolds(const std::string& path, const FileIdentity& identity,
                    const std::string& bytes);
// Takes to disk what was written since the last flush: the new files and the marks (each file
// flushed by itself), the record's added lines, then the folder's names. One flush serves a
// whole group of replies.
int RobotFlushFolder(const std::string& folder);

// Writes the attribute word at `offset` of the message at path, if it is still the file that
// was read and still holds `expected` (not flushed: RobotFlushFolder does that).
int RobotMarkMessage(const std::string& path, const FileIdentity& identity, size_t offset,
                     uint16_t expected, uint16_t attribute);

// Empties (or creates) a file for quorin to append to.
int RobotMakeEmptyFile(const std::string& path);
int RobotRemoveFile(const std::string& path);

// A new folder only this user can enter, under $TMPDIR (when it is a plain path) or /tmp, named
// with this process's id so that a later run can tell it was left by a crash.
int RobotMakePrivateFolder(const std::string& stem, std::string* path);
// Removes the folders `stem`<pid>.* of this user under the temporary folder whose process is
// gone, each opened without following a link, checked and emptied through its descriptor; a
// link or another user's folder of that name is left alone and logged. Returns how many.
int RobotRemoveStalePrivateFolders(const std::string& stem);
void RobotRemoveFolder(const std::string& path);

// The owner of a folder, and the user this process runs as.
struct FolderOwner {
  int error = 0;
  unsigned user = 0;
  unsigned group = 0;
  unsigned mode = 0;  // its permission bits
  // Asked as root of a folder root owns: the first folder or link on its path that another
  // user could change (and so turn the robot to another folder), empty when none.
  std::string othersCanChange;
};
// On POSIX the folder is opened here once (started as root, not through a link as its last
// part) and held: every later call on a name in it goes through that descriptor.
FolderOwner RobotFolderOwner(const std::string& folder);
unsigned RobotUser();
// Becomes user and group for good: the supplementary groups, then the group, then the user;
// then checks that the folder held is still that user's (ESTALE when not).
int RobotBecome(unsigned user, unsigned group);
// The name of a user in the system's user list, else its number.
std::string RobotUserName(unsigned user);

// SIGTERM and SIGINT from now on only set a flag that RobotStopAsked reads.
void RobotCatchStopSignals();
// Why RobotCatchStopSignals could not catch one of them (errno), 0 when it caught both.
int RobotStopSignalsError();
// The signal that asked the run to stop, 0 when none did.
int RobotStopAsked();
// What sent that signal, in the system's words ("signal 15 (Terminated)"; on Windows the
// console's event, "Ctrl-C (CTRL_C_EVENT)").
std::string RobotSignalName(int signal);
// Whether that signal reached quorin as well, so that its answer may be cut short whatever its
// exit code: a terminal's Ctrl-C goes to the whole foreground group, a console's events on
// Windows to every program of the console.
bool RobotStopReachesQuorin(int signal);

struct LocalTime {
  int year, month, day, hour, minute, second;
  int64_t seconds;  // since the epoch
};
LocalTime RobotNow();
// Milliseconds of a clock that never goes back.
int64_t RobotClockMs();
// Waits a little (while another holds the tosser's busy file).
void RobotPause(int milliseconds);
int RobotProcessId();

// The system's words for an error of this header's calls (errno values on every host).
std::string RobotErrorText(int error);
// Whether a folder's path ends with c already ("/"; on Windows also "\" and a drive's ":").
bool RobotEndsFolder(char c);
