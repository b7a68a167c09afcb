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
             info.st_uid == seam::Geteuid() && info.st_mtime < before;
  seam::Close(handle);
  return old;
}

// A first look, one call for each folder and none for a file or a link. What it lets through
// is looked at again, safely, by IsOldFolderOfMine.
bool MaybeOldFolder(const std::string& path, time_t before, uid_t me) {
  struct stat info;
  return seam::Stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me &&
         info.st_mtime < before;
}

// A run's folder is named for the hour it was made: quorin-freq.HHHHXXXXXX, the hours since the
// epoch in four digits of base 36, then mkdtemp's six characters (four more than the name had
// before, which a dos build of quorin still takes in a folder of 67 characters under
// /tmp/<a name of 28>/r/private/). Whether a name says its folder is younger than `before` (and
// not from further ahead than the clock could be wrong): the folders of runs still going,
// thousands on a busy node, are passed over by their names alone. Any other name of the prefix
// (an older version's, another user's, a link) is looked at.
constexpr int kHourDigits = 4;
constexpr size_t kRandomTail = 6;

std::string HourStamp(time_t now) {
  int64_t hours = static_cast<int64_t>(now) / 3600;
  std::string stamp(kHourDigits, '0');
  for (int i = kHourDigits - 1; i >= 0 && hours > 0; --i, hours /= 36) {
    stamp[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[hours % 36];
  }
  return stamp;
}

bool YoungByName(const char* name, time_t before, time_t now, int64_t maxAgeSeconds) {
  const char* at = name + strlen(kFolderPrefix);
  if (strlen(at) != kHourDigits + kRandomTail) return false;
  int64_t hours = 0;
  for (int i = 0; i < kHourDigits; ++i) {
    char c = at[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    hours = hours * 36 + digit;
  }
  // Young while any second of its hour is: at most an hour more before it is looked at.
  return (hours + 1) * 3600 > before && hours * 3600 <= now + maxAgeSeconds;
}

// At most this many folders are looked at by one start, picked at random among those whose
// names do not say they are young: names that others can make cost each start little, and
// every old folder of its own is still reached by some start.
constexpr int kMostLooks = 64;
// Reading the folder's names costs a start about as much as its own work at some 10,000
// entries: a start reads at most this many of them, except one start in kWholeReadEvery, at
// random, which reads them all, so that an old folder anywhere in the listing is reached.
constexpr int kMostEntries = 512;
constexpr uint64_t kWholeReadEvery = 16;

struct Candidates {
  std::string names[kMostLooks];
  int seen = 0;
  uint64_t state = 0;
};

uint64_t NextRandom(Candidates& c) {
  c.state ^= c.state << 13;
  c.state ^= c.state >> 7;
  c.state ^= c.state << 17;
  return c.state;
}

void Offer(Candidates& c, const char* name) {
  int slot = c.seen;
  if (slot >= kMostLooks) {
    uint64_t pick = NextRandom(c) % static_cast<uint64_t>(c.seen + 1);
    slot = pick < kMostLooks ? static_cast<int>(pick) : -1;
  }
  if (slot >= 0) c.names[slot] = name;
  ++c.seen;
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
  return MakePrivateFolder(base, kFolderPrefix + HourStamp(seam::Now()), path);
}

int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds) {
  DIR* dir = seam::Opendir(base.c_str());
  if (dir == nullptr) return 0;
  time_t now = seam::Now();
  time_t before = now - static_cast<time_t>(maxAgeSeconds);
  Candidates candidates;
  // Which ones differs from start to start; no more is asked of it.
  candidates.state = (static_cast<uint64_t>(seam::Getpid()) << 32) ^
                     static_cast<uint64_t>(now) ^ reinterpret_cast<uintptr_t>(&candidates) ^ 1;
  bool whole = NextRandom(candidates) % kWholeReadEvery == 0;
  int entries = 0;
  while (struct dirent* entry = seam::Readdir(dir)) {
    if (!whole && ++entries > kMostEntries) break;
    const char* name = entry->d_name;
    if (strncmp(name, kFolderPrefix, strlen(kFolderPrefix)) != 0) continue;
    if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    if (!YoungByName(name, before, now, maxAgeSeconds)) Offer(candidates, name);
  }
  seam::Closedir(dir);
  int removed = 0;
  uid_t me = seam::Geteuid();
  for (int i = 0; i < std::min(candidates.seen, kMostLooks); ++i) {
    std::string path = base + "/" + candidates.names[i];
    if (!MaybeOldFolder(path, before, me) || !IsOldFolderOfMine(path, before)) continue;
    FolderRemoval removal = RemoveOwnFolder(path);
    if (removal.left == FolderLeft::kNo && removal.error == 0) ++removed;
  }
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
