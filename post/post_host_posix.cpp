// quorin-post's host layer on POSIX systems: the only place where it calls the system, through
// the companions' seam.
#include "post/post_host.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "companion/companion_calls.h"
#include "companion/descriptor_io_posix.h"
#include "companion/private_folder_posix.h"

namespace {

// Also the mode of the state file, because PostReplaceFile writes through PostWriteNewFile.
constexpr mode_t kPacketMode = 0644;
constexpr mode_t kLockMode = 0600;
constexpr int kLockPollMs = 100;
constexpr const char* kFolderPrefix = "quorin-post.";

// A regular file of this user, opened without following a link.
int CheckOwnFile(int handle) {
  // The checks look at the open descriptor and not at the path, so the file checked is the file
  // that gets locked, even if the name changes hands in between.
  struct stat info;
  if (seam::Fstat(handle, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (info.st_uid != seam::Geteuid()) return EPERM;
  return 0;
}

}  // namespace

const char* const kPostInstalledPath = "/usr/bin/quorin-post";
const int kPostNoFile = ENOENT;
const int kPostNameTaken = EEXIST;
// What flock with LOCK_NB sets while another run holds the lock, so PostTakeLock can hand errno on
// as it is.
const int kPostLockHeld = EWOULDBLOCK;
const int kPostNotOwner = EPERM;
const int kPostOpenToAll = EACCES;

int PostCheckFolder(const std::string& folder) {
  // With a slash at the end the system would follow a link named here in spite of O_NOFOLLOW, so
  // "/bbs/out/" is opened as "/bbs/out". A lone "/" stays.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  int handle = seam::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return errno;
  struct stat info;
  // Each later test runs only while error is 0, so the first thing found wrong is what the caller
  // gets.
  int error = seam::Fstat(handle, &info) == 0 ? 0 : errno;
  if (error == 0 && !S_ISDIR(info.st_mode)) error = ENOTDIR;
  if (error == 0 && info.st_uid != seam::Geteuid()) error = EPERM;
  if (error == 0 && (info.st_mode & S_IWOTH) != 0) error = EACCES;
  return CloseKeepingError(handle, error);
}

int PostTakeLock(const std::string& path, int seconds, const std::function<void()>& waiting,
                 PostLock* lock) {
  // The lock is the flock on the open file, not the file's existence, so a file left by an earlier
  // run blocks nobody. O_CLOEXEC keeps a program this run starts from inheriting the descriptor
  // and holding the lock on.
  int handle = seam::Open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockMode);
  if (handle < 0) return errno;
  if (int error = CheckOwnFile(handle); error != 0) return CloseKeepingError(handle, error);
  // With 0 seconds the lock is tried once: the deadline has then already come.
  int64_t deadline = seam::MonotonicMs() + static_cast<int64_t>(seconds) * 1000;
  bool told = false;
  while (seam::Flock(handle, LOCK_EX | LOCK_NB) != 0) {
    // A signal is no answer about the lock, so the call is repeated at once, without the sleep or
    // the deadline test.
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || seam::MonotonicMs() >= deadline) {
      return CloseKeepingError(handle, errno);
    }
    if (!told) waiting();
    told = true;
    seam::SleepMs(kLockPollMs);
  }
  lock->handle = handle;
  return 0;
}

void PostReleaseLock(PostLock& lock) {
  // Closing the descriptor gives up the flock. The handle is then -1, so a second release does
  // nothing.
  if (lock.handle >= 0) seam::Close(static_cast<int>(lock.handle));
  lock.handle = -1;
}

PostFileRead PostReadFile(const std::string& path, size_t limit) {
  PostFileRead result;
  result.error = ReadRegularFileAt(path, O_NOFOLLOW, limit, &result.bytes, &result.complete);
  return result;
}

int PostWriteNewFile(const std::string& path, const std::string& bytes) {
  int handle = seam::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kPacketMode);
  if (handle < 0) return errno;
  // Whatever the umask: the tosser reads it.
  int error = seam::Fchmod(handle, kPacketMode) == 0 ? 0 : errno;
  if (error == 0) error = WriteFully(handle, bytes.data(), bytes.size());
  if (error == 0 && seam::Fsync(handle) != 0) error = errno;
  // The file is closed before its fate is decided, so an error from any step above leads to the
  // removal below. O_EXCL made the file new, so the removal cannot hit one that was there before.
  error = CloseKeepingError(handle, error);
  if (error != 0) seam::Unlink(path.c_str());
  return error;
}

int PostNameFile(const std::string& from, const std::string& to) {
  return seam::RenameNoReplace(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PostReplaceFile(const std::string& path, const std::string& bytes) {
  // In the same folder, so the rename stays within one file system and a reader finds either the
  // old file or the whole new one. The new name is not flushed here; WriteState calls
  // PostFlushFolder for that.
  std::string beside = path + ".new";
  seam::Unlink(beside.c_str());  // a run killed while writing it left it
  if (int error = PostWriteNewFile(beside, bytes); error != 0) return error;
  return seam::Rename(beside.c_str(), path.c_str()) == 0 ? 0 : errno;
}

int PostFlushFolder(const std::string& folder) {
  int handle = seam::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return errno;
  int error = seam::Fsync(handle) == 0 ? 0 : errno;
  return CloseKeepingError(handle, error);
}

bool PostNameExists(const std::string& path) {
  // O_PATH with O_NOFOLLOW opens the name itself: it needs no right to read the file, and a link
  // whose target is gone still counts.
  int handle = seam::Open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  // Any error but ENOENT counts as a name in use, so a name that could not be looked up is not
  // taken for a free one.
  if (handle < 0) return errno != ENOENT;
  seam::Close(handle);
  return true;
}

int PostRemoveFile(const std::string& path) {
  return seam::Unlink(path.c_str()) == 0 ? 0 : errno;
}

int PostListFolder(const std::string& folder, const std::function<void(const char*)>& each) {
  DIR* dir = seam::Opendir(folder.c_str());
  if (dir == nullptr) return errno;
  // Readdir gives null both at the end and on an error, and only errno tells them apart. It is
  // cleared again after each entry because the callback may have set it.
  errno = 0;
  while (struct dirent* entry = seam::Readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) each(entry->d_name);
    errno = 0;
  }
  int error = errno;
  seam::Closedir(dir);
  return error;
}

int PostMakePrivateFolder(std::string* path, std::string*) {
  // The second argument stays untouched, so the caller finds no reason there and logs the text of
  // the error number.
  return MakePrivateFolder(TemporaryBase(), kFolderPrefix, path);
}

int PostCreateAnswerFile(const std::string& path) {
  int handle = seam::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
  if (handle < 0) return errno;
  return CloseKeepingError(handle, 0);
}

void PostRemoveFolder(const std::string& path) { RemoveOwnFolder(path); }

bool PostLocalNow(PacketTime* now) {
  struct tm parts;
  // The struct counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1 below.
  if (!seam::LocalTime(seam::Now(), &parts)) return false;
  *now = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour, parts.tm_min, parts.tm_sec};
  return true;
}

int64_t PostEpochSeconds() { return static_cast<int64_t>(seam::Now()); }

int64_t PostClockSeconds() { return seam::MonotonicMs() / 1000; }
