// The robot's seam to the operating system: folders, the lock, message files, new files that
// never replace another, the in-place mark, and quorin as a child. Errors are errno values
// (0 is success); nothing else of the system leaks above this header.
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
// Creates the lock file if needed and waits for its exclusive lock.
int RobotTakeLock(const std::string& path, RobotLock* lock);
// The small note the lock file keeps between runs (the last MSGID serial), and its update.
std::string RobotReadLockNote(const RobotLock& lock);
int RobotWriteLockNote(const RobotLock& lock, const std::string& note);
void RobotReleaseLock(RobotLock& lock);

// Which file a message was read from, so that the mark goes into that same file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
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

// Writes bytes as a new file folder/tempName (never one that exists).
int RobotWriteNewFile(const std::string& folder, const std::string& tempName,
                      const std::string& bytes);
// Gives the file tempName the first free name folder/<N>.msg for N from `first` on, never
// replacing a file; *number receives N.
int RobotNameMessage(const std::string& folder, const std::string& tempName, uint32_t first,
                     uint32_t* number);
// Flushes everything written to the folder's file system to disk: the data of new files, their
// names and the marks. One flush serves a whole group of replies.
int RobotFlushFolder(const std::string& folder);

// Writes the attribute word of the message at path, if it is still the file that was read and
// still holds `expected` (not flushed: RobotFlushFolder does that).
int RobotMarkMessage(const std::string& path, const FileIdentity& identity, uint16_t expected,
                     uint16_t attribute);

// Empties (or creates) a file for quorin to append to.
int RobotMakeEmptyFile(const std::string& path);
int RobotRemoveFile(const std::string& path);

// A new folder only this user can enter, under the system's temporary folder.
int RobotMakePrivateFolder(std::string* path);
void RobotRemoveFolder(const std::string& path);

struct LocalTime {
  int year, month, day, hour, minute, second;
  int64_t seconds;  // since the epoch
};
LocalTime RobotNow();
int RobotProcessId();

