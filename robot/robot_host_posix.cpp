// The robot's host on POSIX systems: its calls of the system, each through the seam of
// companion_calls.h (the private folders are in private_folder_posix.cpp). The netmail folder
// is opened once, when its owner is asked for, and every name in it is reached through that
// descriptor from then on.
#include "robot/robot_host.h"

#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "companion/companion_calls.h"
#include "companion/descriptor_io_posix.h"
#include "companion/log_line.h"
#include "robot/lock_wait.h"
#include "robot/mark_word.h"
#include "robot/mail_path_posix.h"

namespace {

// The most bytes of the lock file's record that are read.
constexpr size_t kMaxRecord = 1024 * 1024;
// The mode of a file the robot creates for its own use.
constexpr mode_t kPrivateMode = 0600;

volatile sig_atomic_t g_stopSignal = 0;
int g_catchError = 0;  // why RobotCatchStopSignals could not catch one of them

// MAILPATH, held open: a folder swapped for a link on its path later changes nothing.
struct HeldFolder {
  std::string prefix;  // its path with its "/"
  int handle = -1;
};
HeldFolder g_mail;

// Files written or marked since the last flush, kept open until RobotFlushFolder takes them to
// disk (at most this many: more are flushed at once, which only flushes them earlier).
constexpr size_t kMostUnflushed = 64;
struct Unflushed {
  int handle;
  bool dataOnly;  // a mark in place: its bytes, not its times
};
std::vector<Unflushed> g_unflushed;
int g_unflushedRecord = -1;  // the lock file, when lines were added to its record
int g_flushError = 0;      // the first error of a flush done early
bool g_named = false;      // a reply was named since the last flush: the folder is flushed too

// A path as a folder's descriptor and a name: a name in MAILPATH through the held folder,
// any other path as it is.
struct Place {
  int folder;
  std::string name;
};
Place PlaceOf(const std::string& path) {
  const std::string& prefix = g_mail.prefix;
  if (g_mail.handle >= 0 && path.size() > prefix.size() &&
      path.compare(0, prefix.size(), prefix) == 0 &&
      path.find('/', prefix.size()) == std::string::npos) {
    return {g_mail.handle, path.substr(prefix.size())};
  }
  return {AT_FDCWD, path};
}

bool IsTheHeldFolder(const std::string& folder) {
  return g_mail.handle >= 0 && (folder == g_mail.prefix || folder + "/" == g_mail.prefix);
}

int OpenIn(const std::string& path, int flags, mode_t mode = 0) {
  Place at = PlaceOf(path);
  return seam::OpenAt(at.folder, at.name.c_str(), flags, mode);
}

int UnlinkIn(const std::string& path) {
  Place at = PlaceOf(path);
  return seam::UnlinkAt(at.folder, at.name.c_str(), 0);
}

// A new handle on a folder for listing it: the held one, or the folder at path.
int OpenForListing(const std::string& folder) {
  if (IsTheHeldFolder(folder)) {
    return seam::OpenAt(g_mail.handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  return seam::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void FlushFiles() {
  for (const Unflushed& file : g_unflushed) seam::StartWriteback(file.handle);
  for (const Unflushed& file : g_unflushed) {
    int done = file.dataOnly ? seam::Fdatasync(file.handle) : seam::Fsync(file.handle);
    int error = CloseKeepingError(file.handle, done != 0 ? errno : 0);
    if (g_flushError == 0) g_flushError = error;
  }
  g_unflushed.clear();
}

// Keeps a file written or marked for the next flush.
void FlushLater(int handle, bool dataOnly) {
  if (g_unflushed.size() >= kMostUnflushed) FlushFiles();
  g_unflushed.push_back({handle, dataOnly});
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

void OnStopSignal(int signal) { g_stopSignal = signal; }

// Opens a stored message for reading without following a link or waiting on a FIFO; a link
// is no file of the folder's.
int OpenToRead(const std::string& path, FileRead& result) {
  int handle = OpenIn(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    result.error = errno;
    if (errno == ELOOP) result.notAFile = true;
  }
  return handle;
}

// Whether a refused fchmod of a file this process just made is a file system that keeps no mode
// per file (FAT: one for all, set when it is mounted): the file did not get the mode it was
// made with, and has the only one it can have.
bool KeepsNoModes(int handle, int error) {
  struct stat info;
  return (error == EPERM || error == ENOSYS || error == EOPNOTSUPP) &&
         seam::Fstat(handle, &info) == 0 && (info.st_mode & 07777) != kPrivateMode;
}

// Link where the file system has hard links, else a rename that never replaces a file; both
// names in the folder `at`.
int NameOnce(int at, const char* temp, const char* name, NamingWay* way) {
  if (*way == NamingWay::kLink) {
    if (seam::LinkAt(at, temp, name) == 0) return 0;
    // FAT answers EPERM, some others EOPNOTSUPP or ENOSYS: no hard links there.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    *way = NamingWay::kRename;
  }
  if (seam::RenameNoReplaceAt(at, temp, name) == 0) return 0;
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) *way = NamingWay::kNone;
  return errno;
}

}  // namespace

int RobotListFolder(const std::string& folder,
                    const std::function<void(const char* name, bool maybeFile)>& each) {
  int handle = OpenForListing(folder);
  if (handle < 0) return errno;
  DIR* dir = seam::Fdopendir(handle);
  if (dir == nullptr) return CloseKeepingError(handle, errno);
  int error = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = seam::Readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    each(name, entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN);
  }
  seam::Closedir(dir);
  return error;
}

namespace {

// The lock file is its owner's alone: whoever else could open it could hold a lock on it for
// ever. One with wider modes is tightened; one of another user's is refused (EPERM).
int OnlyForItsOwner(int handle) {
  struct stat info;
  if (seam::Fstat(handle, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (info.st_uid != seam::Geteuid()) return EPERM;
  if ((info.st_mode & 077) == 0 || seam::Fchmod(handle, kPrivateMode) == 0) return 0;
  return KeepsNoModes(handle, errno) ? 0 : errno;
}

}  // namespace

int RobotTakeLock(const std::string& path, int waitSeconds, RobotLock* lock) {
  int handle = OpenIn(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateMode);
  if (handle < 0) return errno;
  if (int error = OnlyForItsOwner(handle); error != 0) return CloseKeepingError(handle, error);
  int error = WaitForTheLock(path, waitSeconds, [&] {
    if (seam::Flock(handle, LOCK_EX | LOCK_NB) == 0) return 0;
    return errno == EWOULDBLOCK || errno == EINTR ? kLockHeld : errno;
  });
  if (error != 0) return CloseKeepingError(handle, error);
  lock->handle = handle;
  return 0;
}

std::string RobotReadLockRecord(const RobotLock& lock) {
  struct stat info;
  if (seam::Fstat(lock.handle, &info) != 0 || info.st_size <= 0) return std::string();
  std::string record(std::min(kMaxRecord, static_cast<size_t>(info.st_size)), '\0');
  ssize_t n = ReadUpToAt(lock.handle, record.data(), record.size(), 0);
  record.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return record;
}

int RobotWriteLockRecord(const RobotLock& lock, const std::string& record) {
  // Never cut first: the serial at its start is always there, old or new.
  if (int error = WriteFullyAt(lock.handle, record.data(), record.size(), 0); error != 0) return error;
  // Cut only what is longer: some file systems (FAT through FUSE) cannot cut a file at all.
  struct stat info;
  if (seam::Fstat(lock.handle, &info) != 0) return errno;
  if (info.st_size > static_cast<off_t>(record.size()) &&
      seam::Ftruncate(lock.handle, static_cast<off_t>(record.size())) != 0) {
    return errno;
  }
  return seam::Fsync(lock.handle) == 0 ? 0 : errno;
}

int RobotAppendLockRecord(const RobotLock& lock, const std::string& lines) {
  struct stat info;
  if (seam::Fstat(lock.handle, &info) != 0) return errno;
  g_unflushedRecord = lock.handle;
  return WriteFullyAt(lock.handle, lines.data(), lines.size(), info.st_size);
}

void RobotReleaseLock(RobotLock& lock) {
  if (lock.handle >= 0) seam::Close(lock.handle);
  if (g_unflushedRecord == lock.handle) g_unflushedRecord = -1;
  lock.handle = -1;
}

namespace {

// The process id a held busy file names, 0 when it names none (the tosser's own is empty).
int BusyFileHolder(const std::string& path) {
  FileRead read = RobotReadFile(path, kMaxBusyStamp);
  if (read.error != 0) return 0;
  char* end = nullptr;
  long value = strtol(read.bytes.c_str(), &end, 10);
  bool whole = end != read.bytes.c_str() && (*end == '\n' || *end == '\0');
  return whole && value > 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
}

// Writes the stamp beside the busy name, then links it there: the busy file appears with its
// stamp or not at all, so a kill never leaves an empty one, which the tosser and every later
// robot would take for the tosser's own. ENOTSUP where the file system has no hard links.
int LinkBusyFile(const std::string& path) {
  std::string temp = path + "." + std::to_string(RobotProcessId());
  int handle = OpenIn(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0664);
  if (handle < 0) return ENOTSUP;
  std::string stamp = BusyStamp();
  int error = CloseKeepingError(handle, WriteFully(handle, stamp.data(), stamp.size()));
  Place from = PlaceOf(temp), to = PlaceOf(path);
  if (error == 0 && from.folder == to.folder &&
      seam::LinkAt(from.folder, from.name.c_str(), to.name.c_str()) != 0) {
    error = errno == EEXIST ? EEXIST : ENOTSUP;
  }
  UnlinkIn(temp);
  return error;
}

}  // namespace

int RobotCreateBusyFile(const std::string& path, int* holder) {
  *holder = 0;
  int error = LinkBusyFile(path);
  if (error == ENOTSUP) {
    // Without hard links: created exclusively, the stamp written after.
    int handle = OpenIn(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (handle >= 0) {
      std::string stamp = BusyStamp();
      error = CloseKeepingError(handle, WriteFully(handle, stamp.data(), stamp.size()));
      if (error != 0) UnlinkIn(path);
      return error;
    }
    error = errno;
  }
  if (error == EEXIST) *holder = BusyFileHolder(path);
  return error;
}

std::string BusyStamp() { return std::to_string(RobotProcessId()) + "\n"; }

bool RobotProcessIsGone(int process) {
  return process > 0 && seam::Kill(process, 0) != 0 && errno == ESRCH;
}

FileRead RobotReadFile(const std::string& path, size_t limit) {
  FileRead result;
  int handle = OpenToRead(path, result);
  if (handle < 0) return result;
  struct stat info;
  if (seam::Fstat(handle, &info) != 0) {
    result.error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    result.notAFile = true;
  } else {
    result.identity = IdentityOf(info);
    size_t want = std::min(limit, static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
    result.bytes.resize(want);
    ssize_t n = ReadUpToAt(handle, result.bytes.data(), want, 0);
    if (n < 0) {
      result.error = errno;
      result.bytes.clear();
    } else {
      result.bytes.resize(static_cast<size_t>(n));
      result.complete = static_cast<off_t>(n) >= info.st_size;
    }
  }
  seam::Close(handle);
  return result;
}

FileRead RobotReadHead(const std::string& path, size_t limit) {
  FileRead result;
  int handle = OpenToRead(path, result);
  if (handle < 0) return result;
  result.bytes.resize(limit);
  size_t done = 0;
  while (done < limit) {
    ssize_t n = seam::Read(handle, result.bytes.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno == EISDIR ? 0 : errno;
      result.notAFile = errno == EISDIR;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  result.bytes.resize(done);
  seam::Close(handle);
  return result;
}

int RobotCanWrite(const std::string& path) {
  int handle = OpenIn(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return errno;
  return CloseKeepingError(handle, 0);
}

int RobotWriteNewFile(const std::string& folder, const std::string& tempName,
                      const std::string& bytes, unsigned mode, FileIdentity* identity) {
  std::string temp = folder + tempName;
  int handle = OpenIn(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
  if (handle < 0) return errno;
  int error = WriteFully(handle, bytes.data(), bytes.size());
  struct stat info;
  // The mode is set, not asked of the umask: a tosser of the folder's group must mark it Sent.
  if (error == 0 && seam::Fchmod(handle, static_cast<mode_t>(mode)) != 0) error = errno;
  if (error != 0 && KeepsNoModes(handle, error)) error = 0;
  if (error == 0 && seam::Fstat(handle, &info) != 0) error = errno;
  if (error == 0) {
    *identity = IdentityOf(info);
    FlushLater(handle, false);  // on disk before its name: RobotFlushFolder comes first
    return 0;
  }
  error = CloseKeepingError(handle, error);
  UnlinkIn(temp);
  return error;
}

int RobotNameMessage(const std::string& folder, const std::string& tempName, uint32_t first,
                     uint32_t last, uint32_t* number, NamingWay* way) {
  Place at = PlaceOf(folder + tempName);
  std::string base = at.folder == AT_FDCWD ? folder : std::string();
  std::string temp = base + tempName;
  int error = ENOSPC;  // every number from first to last is taken
  for (uint32_t n = first; n >= first && n <= last; ++n) {
    std::string name = base + std::to_string(n) + ".msg";
    error = NameOnce(at.folder, temp.c_str(), name.c_str(), way);
    if (error == 0) {
      *number = n;
      g_named = true;
      break;
    }
    if (error != EEXIST) break;
    error = ENOSPC;
  }
  // After a link the temporary name goes; after a rename it is gone. A failure leaves it.
  if (error == 0 && *way == NamingWay::kLink) seam::UnlinkAt(at.folder, temp.c_str(), 0);
  return error;
}

int64_t RobotModifiedAt(const std::string& path) {
  int handle = OpenIn(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return -1;
  struct stat info;
  int64_t modified = seam::Fstat(handle, &info) == 0 ? static_cast<int64_t>(info.st_mtime) : -1;
  seam::Close(handle);
  return modified;
}

bool RobotFileHolds(const std::string& path, const FileIdentity& identity,
                    const std::string& bytes) {
  FileRead read = RobotReadFile(path, bytes.size() + 1);
  return read.error == 0 && !read.notAFile && read.identity == identity && read.complete &&
         read.bytes == bytes;
}

int RobotFlushFolder(const std::string& folder) {
  // The record's lines (the replies a mark needs watched), the files written and marked since
  // the last flush, then the names.
  if (g_unflushedRecord >= 0 && seam::Fsync(g_unflushedRecord) != 0 && g_flushError == 0) {
    g_flushError = errno;
  }
  g_unflushedRecord = -1;
  FlushFiles();
  int error = std::exchange(g_flushError, 0);
  // Only names need the folder's flush (a temporary name a crash leaves is removed next run).
  if (!std::exchange(g_named, false)) return error;
  bool held = IsTheHeldFolder(folder);
  int handle = held ? g_mail.handle : seam::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return error != 0 ? error : errno;
  if (seam::Fsync(handle) != 0 && error == 0) error = errno;
  return held ? error : CloseKeepingError(handle, error);
}

int RobotMarkMessage(const std::string& path, const FileIdentity& identity, size_t offset,
                     uint16_t expected, uint16_t attribute) {
  int handle = OpenIn(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return errno;
  struct stat info;
  int error = 0;
  off_t at = static_cast<off_t>(offset);
  if (seam::Fstat(handle, &info) != 0) {
    error = errno;
  } else if (!(IdentityOf(info) == identity)) {
    error = ESTALE;  // replaced since it was read
  } else {
    error = WriteMarkIfUnchanged(
        expected, attribute, ESTALE,
        [&](unsigned char* word) {
          errno = 0;
          if (ReadUpToAt(handle, reinterpret_cast<char*>(word), 2, at) == 2) return 0;
          return errno != 0 ? errno : EIO;
        },
        [&](const unsigned char* word) {
          return WriteFullyAt(handle, reinterpret_cast<const char*>(word), 2, at);
        });
  }
  if (error != 0) return CloseKeepingError(handle, error);
  FlushLater(handle, true);
  return 0;
}

int RobotMakeEmptyFile(const std::string& path) {
  int handle = OpenIn(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
  if (handle < 0) return errno;
  return CloseKeepingError(handle, 0);
}

int RobotRemoveFile(const std::string& path) { return UnlinkIn(path) == 0 ? 0 : errno; }

FolderOwner RobotFolderOwner(const std::string& folder) {
  // Started as root, the folder itself (not a link to one), opened once and held.
  FolderOwner owner;
  bool root = seam::Geteuid() == 0;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Not O_DIRECTORY: with it a link is "not a folder" (ENOTDIR), not the link it is (ELOOP).
  int handle =
      seam::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (root ? O_NOFOLLOW : 0));
  struct stat info;
  if (handle < 0) {
    owner.error = errno;
  } else if (seam::Fstat(handle, &info) != 0) {
    owner.error = CloseKeepingError(handle, errno);
  } else if (!S_ISDIR(info.st_mode)) {
    owner.error = CloseKeepingError(handle, ENOTDIR);
  }
  if (owner.error != 0) return owner;
  owner.user = info.st_uid;
  owner.group = info.st_gid;
  owner.mode = info.st_mode & 07777;
  if (root && info.st_uid == 0) owner.othersCanChange = WhatOthersCanChange(path, info);
  if (g_mail.handle >= 0) seam::Close(g_mail.handle);
  g_mail.handle = handle;
  g_mail.prefix = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
  return owner;
}

unsigned RobotUser() { return seam::Geteuid(); }

int RobotBecome(unsigned user, unsigned group) {
  gid_t groups[1] = {static_cast<gid_t>(group)};
  if (seam::Setgroups(1, groups) != 0) return errno;
  if (seam::Setgid(static_cast<gid_t>(group)) != 0) return errno;
  if (seam::Setuid(static_cast<uid_t>(user)) != 0) return errno;
  // The folder held is still the one the user owns.
  struct stat info;
  if (g_mail.handle >= 0 && seam::Fstat(g_mail.handle, &info) != 0) return errno;
  if (g_mail.handle >= 0 && info.st_uid != user) return ESTALE;
  return 0;
}

std::string RobotUserName(unsigned user) {
  // The user list read directly: a static program has no name service.
  FileRead list = RobotReadFile("/etc/passwd", kMaxRecord);
  std::string number = std::to_string(user);
  size_t start = 0;
  while (list.error == 0 && start < list.bytes.size()) {
    size_t end = list.bytes.find('\n', start);
    if (end == std::string::npos) end = list.bytes.size();
    std::string line = list.bytes.substr(start, end - start);
    size_t first = line.find(':'), second = line.find(':', first + 1);
    size_t third = line.find(':', second + 1);
    if (third != std::string::npos && line.compare(second + 1, third - second - 1, number) == 0) {
      return line.substr(0, first) + " (" + number + ")";
    }
    start = end + 1;
  }
  return "user " + number;
}

void RobotCatchStopSignals() {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT}) {
    if (seam::Sigaction(signal, &action) != 0 && g_catchError == 0) g_catchError = errno;
  }
}

int RobotStopSignalsError() { return g_catchError; }

int RobotStopAsked() { return g_stopSignal; }

std::string RobotSignalName(int signal) {
  return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

bool RobotStopReachesQuorin(int signal) { return signal == SIGINT; }

LocalTime RobotNow() {
  time_t now = seam::Now();
  struct tm parts;
  memset(&parts, 0, sizeof parts);
  // A time without a local form (a clock far off) is told in UTC rather than as garbage.
  if (!seam::LocalTime(now, &parts) && gmtime_r(&now, &parts) == nullptr) {
    memset(&parts, 0, sizeof parts);
    parts.tm_year = 70;
    parts.tm_mday = 1;
  }
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     static_cast<int64_t>(now)};
}

int64_t RobotClockMs() { return seam::MonotonicMs(); }

void RobotPause(int milliseconds) { seam::SleepMs(milliseconds); }

int RobotProcessId() { return static_cast<int>(seam::Getpid()); }

std::string RobotErrorText(int error) {
  // The mark's own word for a file rewritten between its reading and its mark.
  if (error == ESTALE) return "it was changed or replaced since it was read";
  return ErrorText(error);
}

bool RobotEndsFolder(char c) { return c == '/'; }
