// quorin-freq's host layer on POSIX systems: the only place where it calls the system, through
// the companions' seam.
#include "freq/freq_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "companion/companion_calls.h"
#include "companion/descriptor_io_posix.h"
#include "companion/private_folder_posix.h"

namespace {

constexpr const char* kFolderPrefix = "quorin-freq.";
constexpr mode_t kAnswerMode = 0644;

// Whether base/name is a folder of this user's last changed before `before`; opened without
// following a link, so a link put there by another user is never taken for one.
bool IsOldFolderOfMine(const std::string& path, time_t before) {
  int handle = seam::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return false;
  struct stat info;
  bool old = seam::Fstat(handle, &info) == 0 && S_ISDIR(info.st_mode) &&
             info.st_uid == geteuid() && info.st_mtime < before;
  seam::Close(handle);
  return old;
}

// A first look, one call for each folder and none for a file or a link: the folders of runs
// still going (thousands, on a busy node) are passed over without being opened. What it lets
// through is looked at again, safely, by IsOldFolderOfMine.
bool MaybeOldFolder(const struct dirent& entry, const std::string& path, time_t before,
                    uid_t me) {
  if (entry.d_type != DT_DIR && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return seam::Stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me &&
         info.st_mtime < before;
}

}  // namespace

std::string FreqInstalledPath() { return "/usr/bin/quorin-freq"; }

FreqFileRead FreqReadFile(const std::string& path, size_t limit) {
  FreqFileRead result;
  result.error = ReadRegularFileAt(path, 0, limit, &result.bytes, &result.complete);
  return result;
}

std::string FreqTemporaryBase(std::string*) { return TemporaryBase(); }

int FreqMakePrivateFolder(const std::string& base, std::string* path) {
  return MakePrivateFolder(base, kFolderPrefix, path);
}

int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds) {
  DIR* dir = seam::Opendir(base.c_str());
  if (dir == nullptr) return 0;
  time_t before = seam::Now() - static_cast<time_t>(maxAgeSeconds);
  int removed = 0;
  uid_t me = geteuid();
  while (struct dirent* entry = seam::Readdir(dir)) {
    if (strncmp(entry->d_name, kFolderPrefix, strlen(kFolderPrefix)) != 0) continue;
    std::string path = base + "/" + entry->d_name;
    if (!MaybeOldFolder(*entry, path, before, me) || !IsOldFolderOfMine(path, before)) continue;
    FolderRemoval removal = RemoveOwnFolder(path);
    if (removal.left == FolderLeft::kNo && removal.error == 0) ++removed;
  }
  seam::Closedir(dir);
  return removed;
}

void FreqRemoveFolder(const std::string& path) { RemoveOwnFolder(path); }

int FreqCreateAnswerFile(const std::string& path) {
  int handle = seam::Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kAnswerMode);
  if (handle < 0) return errno;
  // Whatever the umask binkd runs with: binkd reads the file and nobody else writes it.
  int error = seam::Fchmod(handle, kAnswerMode) == 0 ? 0 : errno;
  error = CloseKeepingError(handle, error);
  if (error != 0) seam::Unlink(path.c_str());  // no answer of it will be listed
  return error;
}

int FreqRegularFileSize(const std::string& path, uint64_t* size) {
  struct stat info;
  if (seam::Stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  *size = static_cast<uint64_t>(info.st_size);
  return 0;
}

int FreqRemoveFile(const std::string& path) {
  return seam::Unlink(path.c_str()) == 0 ? 0 : errno;
}

int FreqAppendToFile(const std::string& path, const std::string& text) {
  // Never waits: a FIFO without a reader fails the open, one with a reader is refused below.
  int handle = seam::Open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          kAnswerMode);
  if (handle < 0) return errno == ENXIO ? EINVAL : errno;
  struct stat before;
  if (seam::Fstat(handle, &before) != 0) return CloseKeepingError(handle, errno);
  // Only a plain file is binkd's list: a FIFO or a device would take the lines elsewhere.
  if (!S_ISREG(before.st_mode)) return CloseKeepingError(handle, EINVAL);
  int error = WriteFully(handle, text.data(), text.size());
  // A line cut short could name the folder instead of a file, which makes binkd give up the
  // whole session: what this run added goes again. binkd runs a session's processors one after
  // another, so no other one appends meanwhile.
  if (error != 0) seam::Ftruncate(handle, before.st_size);
  return CloseKeepingError(handle, error);
}

int64_t FreqClockSeconds() { return seam::MonotonicMs() / 1000; }
