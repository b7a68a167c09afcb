// The robot's host on Windows: the same promises as on POSIX, kept with the calls of Win32 ("A"
// forms: names are bytes in the ANSI code page), each through the companions' seam of
// companion/companion_calls_win32.h. Windows error codes become errno values in one table.
#include "robot/robot_host.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "companion/answer_folder.h"
#include "companion/companion_calls_win32.h"
#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/mark_word.h"

namespace {

// The most bytes of the lock file's record that are read.
constexpr size_t kMaxRecord = 1024 * 1024;
// The lock lies far past the record, so that reading and writing the record never meets it.
constexpr uint64_t kLockOffset = 0x7FFFFFFFFFFFFFFEu;
// Every handle opened here lets others read, write, rename and remove the file meanwhile, as a
// POSIX open does: the tosser must never find a message of its folder held shut.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The longest name the robot puts into its private folder ("answer"), with its "\".
constexpr size_t kLongestPrivateName = 1 + 12;
// The random part of a private folder's name.
constexpr int kRandomLetters = 6;
constexpr int kMostFolderTries = 100;
// Replaced, or changed, since it was read.
constexpr int kChanged = ECANCELED;
// The robot's own errors of the lock file and of the answer folder, told in RobotErrorText.
constexpr int kSharingViolation = 0x10001;
constexpr int kLockStillHeld = 0x10002;
constexpr int kLockWaitStopped = 0x10003;
constexpr int kNoAnswerFolder = 0x10004;
// How often the robot tries another process's lock on its lock file.
constexpr int kLockStepMs = 250;
// How long this run waits for it (--lock-wait), told in RobotErrorText.
int g_lockWaitSeconds = kLockWaitSeconds;
// The seconds from 1601, where FILETIME counts, to 1970, in units of 100 ns.
constexpr uint64_t kEpochTicks = 116444736000000000ull;
constexpr uint64_t kTicksPerSecond = 10000000ull;

volatile LONG g_stopSignal = 0;
volatile LONG g_stopEvent = 0;
int g_stopSignalsError = 0;
// Why no answer folder will do (kNoAnswerFolder).
std::string g_noAnswerFolder;
// The messages named or marked since the last flush, flushed by RobotFlushFolder, and the lock
// file when lines were added to its record.
std::vector<std::string> g_unflushed;
HANDLE g_unflushedRecord = nullptr;

struct ErrorClass {
  DWORD windows;
  int posix;
};
// What the robot's logic tells apart; every other code is the disk's failure (EIO).
const ErrorClass kErrorClasses[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},       {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},        {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},         {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},         {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},         {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},       {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},     {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},          {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_INVALID_FUNCTION, ENOSYS},     {ERROR_NOT_SUPPORTED, ENOSYS},
    {ERROR_INVALID_PARAMETER, EINVAL},    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, EISDIR},            {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},       {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
};

int Posix(DWORD error) {
  for (const ErrorClass& c : kErrorClasses) {
    if (c.windows == error) return c.posix;
  }
  return EIO;
}

int LastError() { return Posix(GetLastError()); }

HANDLE AsHandle(int handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }
int AsInt(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

int CloseKeepingError(HANDLE handle, int error) {
  if (!winseam::Close(handle) && error == 0) error = LastError();
  return error;
}

// Reads size bytes at offset, fewer at the end of the file; -1 (errno set) on failure.
long ReadAt(HANDLE handle, char* buffer, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    if (!winseam::ReadAt(handle, buffer + done, want, &got, offset + done)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      errno = LastError();
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return static_cast<long>(done);
}

int WriteAt(HANDLE handle, const char* data, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    if (!winseam::WriteAt(handle, data + done, want, &put, offset + done)) return LastError();
    if (put == 0) return EIO;
    done += put;
  }
  return 0;
}

// Opens a file that exists, never through a reparse point (a link is no file of the folder's)
// and never a device: a folder, a link or a device sets notAFile.
HANDLE OpenFile(const std::string& path, DWORD access, int* error, bool* notAFile) {
  HANDLE handle =
      winseam::Create(path.c_str(), access, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    DWORD attributes = winseam::Attributes(path.c_str());
    // CreateFileA opens no folder: it says "access denied", which the attributes explain.
    *notAFile = code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *error = *notAFile ? 0 : Posix(code);
    return handle;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool plain = winseam::FileType(handle) == FILE_TYPE_DISK && winseam::FileInfo(handle, &info) &&
               (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                         FILE_ATTRIBUTE_DEVICE)) == 0;
  if (!plain) {
    winseam::Close(handle);
    *notAFile = true;
    *error = 0;
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

int IdentityOf(HANDLE handle, FileIdentity* identity, uint64_t* size) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!winseam::FileInfo(handle, &info)) return LastError();
  identity->device = info.dwVolumeSerialNumber;
  identity->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  if (size != nullptr) *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return 0;
}

bool EndsFolder(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/' || path.back() == ':');
}

std::string Inside(const std::string& folder, const std::string& name) {
  return EndsFolder(folder) ? folder + name : folder + "\\" + name;
}

// Creates path new and writes bytes into it, flushed to disk; *identity (when asked) gets its.
int WriteNew(const std::string& path, const std::string& bytes, FileIdentity* identity) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  int error = WriteAt(handle, bytes.data(), bytes.size(), 0);
  if (error == 0 && !winseam::Flush(handle)) error = LastError();
  if (error == 0 && identity != nullptr) error = IdentityOf(handle, identity, nullptr);
  error = CloseKeepingError(handle, error);
  if (error != 0) winseam::Delete(path.c_str());
  return error;
}

int FlushFile(const std::string& path) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_WRITE, kShareAll, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  int error = winseam::Flush(handle) ? 0 : LastError();
  return CloseKeepingError(handle, error);
}

// The hard link where the file system has them (NTFS), else a rename that never replaces a
// file (FAT); each is written through to disk or flushed by RobotFlushFolder.
int NameOnce(const std::string& temp, const std::string& name, NamingWay* way) {
  if (*way == NamingWay::kLink) {
    if (winseam::HardLink(name.c_str(), temp.c_str())) return 0;
    int error = LastError();
    if (error != ENOSYS && error != EACCES) return error;
    *way = NamingWay::kRename;
  }
  // Without MOVEFILE_REPLACE_EXISTING: a name that is taken fails, and is never replaced.
  if (winseam::Move(temp.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  int error = LastError();
  if (error == ENOSYS) *way = NamingWay::kNone;
  return error;
}

BOOL WINAPI OnControl(DWORD event) {
  // Ctrl-C is SIGINT's place; Ctrl-Break, a closed console and the system's end ask the run to
  // stop as SIGTERM does. The run stops at the next message.
  InterlockedExchange(&g_stopEvent, static_cast<LONG>(event));
  InterlockedExchange(&g_stopSignal, event == CTRL_C_EVENT ? SIGINT : SIGTERM);
  return TRUE;
}

// The folder the private folders go under; empty (and g_noAnswerFolder says why) when none will.
std::string TempBase() {
  AnswerFolder found = FindAnswerFolder(kRobotAnswerRoom);
  if (found.path.empty()) g_noAnswerFolder = found.why;
  return found.path;
}

// Takes the lock in steps: another process that holds it is waited for, a bounded time, told in
// the log; Ctrl-C or Ctrl-Break ends the wait.
int WaitForLock(HANDLE handle, const std::string& path, int waitSeconds) {
  int64_t until = RobotClockMs() + int64_t{waitSeconds} * 1000;
  bool told = false;
  while (!winseam::LockByte(handle, kLockOffset)) {
    DWORD code = GetLastError();
    if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) return Posix(code);
    if (RobotStopAsked() != 0) return kLockWaitStopped;
    if (RobotClockMs() >= until) return kLockStillHeld;
    if (!told) {
      WriteLogLine(kRobotProgram, "waiting for the lock file " + path + ", which another process "
                   "holds (at most " + std::to_string(waitSeconds) + " seconds)");
      told = true;
    }
    winseam::SleepMs(kLockStepMs);
  }
  return 0;
}

}  // namespace

int RobotListFolder(const std::string& folder,
                    const std::function<void(const char* name, bool maybeFile)>& each) {
  WIN32_FIND_DATAA found;
  HANDLE search = winseam::FindFirst(Inside(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // The root of a drive with nothing in it has no "." either.
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
  }
  int error = 0;
  constexpr DWORD kNotAFile =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  do {
    const char* name = found.cFileName;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    each(name, (found.dwFileAttributes & kNotAFile) == 0);
  } while (winseam::FindNext(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = LastError();
  winseam::FindEnd(search);
  return error;
}

int RobotTakeLock(const std::string& path, int waitSeconds, RobotLock* lock) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                  OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_SHARING_VIOLATION ? kSharingViolation : LastError();
  }
  // Another robot's lock is freed by the system when that one ends, however it ends.
  g_lockWaitSeconds = waitSeconds;
  if (int error = WaitForLock(handle, path, waitSeconds); error != 0) {
    return CloseKeepingError(handle, error);
  }
  lock->handle = AsInt(handle);
  return 0;
}

std::string RobotReadLockRecord(const RobotLock& lock) {
  int64_t size = 0;
  if (!winseam::SizeOf(AsHandle(lock.handle), &size) || size <= 0) return std::string();
  std::string record(std::min(kMaxRecord, static_cast<size_t>(size)), '\0');
  long n = ReadAt(AsHandle(lock.handle), record.data(), record.size(), 0);
  record.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return record;
}

int RobotWriteLockRecord(const RobotLock& lock, const std::string& record) {
  HANDLE handle = AsHandle(lock.handle);
  // Never cut first: the serial at its start is always there, old or new.
  if (int error = WriteAt(handle, record.data(), record.size(), 0); error != 0) return error;
  if (!winseam::CutAt(handle, static_cast<int64_t>(record.size()))) return LastError();
  return winseam::Flush(handle) ? 0 : LastError();
}

int RobotAppendLockRecord(const RobotLock& lock, const std::string& lines) {
  int64_t size = 0;
  if (!winseam::SizeOf(AsHandle(lock.handle), &size)) return LastError();
  g_unflushedRecord = AsHandle(lock.handle);
  return WriteAt(AsHandle(lock.handle), lines.data(), lines.size(), static_cast<uint64_t>(size));
}

void RobotReleaseLock(RobotLock& lock) {
  if (lock.handle == -1) return;
  if (g_unflushedRecord == AsHandle(lock.handle)) g_unflushedRecord = nullptr;
  // Unlocked before the close: the system frees a closed file's locks only in its own time.
  winseam::UnlockByte(AsHandle(lock.handle), kLockOffset);
  winseam::Close(AsHandle(lock.handle));
  lock.handle = -1;
}

int RobotCreateBusyFile(const std::string& path, int* holder) {
  *holder = 0;
  // The stamp is written beside the busy name, then renamed there without replacing: the busy
  // file appears with its stamp or not at all, so a kill never leaves an empty one, which the
  // tosser and every later robot would take for the tosser's own.
  std::string temp = path + "." + std::to_string(RobotProcessId());
  winseam::Delete(temp.c_str());
  int error = WriteNew(temp, BusyStamp(), nullptr);
  if (error != 0) return error;
  if (!winseam::Move(temp.c_str(), path.c_str(), 0)) {
    error = LastError();
    winseam::Delete(temp.c_str());
  }
  if (error == EEXIST) {
    FileRead read = RobotReadFile(path, kMaxBusyStamp);
    char* end = nullptr;
    long value = read.error == 0 ? strtol(read.bytes.c_str(), &end, 10) : 0;
    bool whole = end != nullptr && end != read.bytes.c_str() && (*end == '\n' || *end == '\0');
    *holder = whole && value > 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
  }
  return error;
}

std::string BusyStamp() { return std::to_string(RobotProcessId()) + "\n"; }

bool RobotProcessIsGone(int process) {
  if (process <= 0) return false;
  HANDLE handle = winseam::OpenProcessToWait(static_cast<DWORD>(process));
  if (handle == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  // A process that has ended but is still held open by someone is gone all the same.
  bool ended = winseam::Wait(handle, 0) == WAIT_OBJECT_0;
  winseam::Close(handle);
  return ended;
}

FileRead RobotReadFile(const std::string& path, size_t limit) {
  FileRead result;
  HANDLE handle = OpenFile(path, GENERIC_READ, &result.error, &result.notAFile);
  if (handle == INVALID_HANDLE_VALUE) return result;
  uint64_t size = 0;
  result.error = IdentityOf(handle, &result.identity, &size);
  if (result.error == 0) {
    result.bytes.resize(static_cast<size_t>(std::min<uint64_t>(limit, size)));
    long n = ReadAt(handle, result.bytes.data(), result.bytes.size(), 0);
    if (n < 0) {
      result.error = errno;
      result.bytes.clear();
    } else {
      result.bytes.resize(static_cast<size_t>(n));
      result.complete = static_cast<uint64_t>(n) >= size;
    }
  }
  winseam::Close(handle);
  return result;
}

// Windows tells a file's kind and identity in the same call that opens it: the head costs the
// same as the whole read.
FileRead RobotReadHead(const std::string& path, size_t limit) {
  FileRead result = RobotReadFile(path, limit);
  result.identity = FileIdentity{};
  return result;
}

int RobotCanWrite(const std::string& path) {
  int error = 0;
  bool notAFile = false;
  HANDLE handle = OpenFile(path, GENERIC_READ | GENERIC_WRITE, &error, &notAFile);
  if (handle == INVALID_HANDLE_VALUE) return notAFile ? EISDIR : error;
  return CloseKeepingError(handle, 0);
}

// Windows files have no mode bits: the folder's own permissions (its ACL) are what the tosser
// gets, so the mode is not used.
int RobotWriteNewFile(const std::string& folder, const std::string& tempName,
                      const std::string& bytes, unsigned, FileIdentity* identity) {
  return WriteNew(folder + tempName, bytes, identity);
}

int RobotNameMessage(const std::string& folder, const std::string& tempName, uint32_t first,
                     uint32_t last, uint32_t* number, NamingWay* way) {
  std::string temp = folder + tempName;
  int error = ENOSPC;  // every number from first to last is taken
  std::string name;
  for (uint32_t n = first; n >= first && n <= last; ++n) {
    name = folder + std::to_string(n) + ".msg";
    error = NameOnce(temp, name, way);
    if (error == 0) {
      *number = n;
      break;
    }
    if (error != EEXIST) break;
    error = ENOSPC;
  }
  if (error != 0) return error;
  // A link's new name is a change of the folder that only a flush of the file makes lasting.
  if (*way == NamingWay::kLink) {
    winseam::Delete(temp.c_str());
    g_unflushed.push_back(name);
  }
  return 0;
}

int64_t RobotModifiedAt(const std::string& path) {
  FILETIME written;
  if (!winseam::WrittenTime(path.c_str(), &written)) return -1;
  uint64_t ticks = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  if (ticks < kEpochTicks) return -1;
  return static_cast<int64_t>((ticks - kEpochTicks) / kTicksPerSecond);
}

bool RobotFileHolds(const std::string& path, const FileIdentity& identity,
                    const std::string& bytes) {
  FileRead read = RobotReadFile(path, bytes.size() + 1);
  return read.error == 0 && !read.notAFile && read.identity == identity && read.complete &&
         read.bytes == bytes;
}

// Windows has no syncfs: flushing a whole volume needs an administrator's handle on it. So each
// file written since the last flush is flushed by itself (NTFS then also writes its log, which
// holds the new names); the replies' data was flushed as they were written.
int RobotFlushFolder(const std::string&) {
  int error = 0;
  for (const std::string& path : g_unflushed) {
    int failure = FlushFile(path);
    if (error == 0 && failure != ENOENT) error = failure;  // one gone since is no failure
  }
  g_unflushed.clear();
  if (g_unflushedRecord != nullptr && !winseam::Flush(g_unflushedRecord) && error == 0) {
    error = LastError();
  }
  g_unflushedRecord = nullptr;
  return error;
}

int RobotMarkMessage(const std::string& path, const FileIdentity& identity, size_t offset,
                     uint16_t expected, uint16_t attribute) {
  int error = 0;
  bool notAFile = false;
  HANDLE handle = OpenFile(path, GENERIC_READ | GENERIC_WRITE, &error, &notAFile);
  if (handle == INVALID_HANDLE_VALUE) return notAFile ? kChanged : error;
  FileIdentity now;
  if ((error = IdentityOf(handle, &now, nullptr)) != 0) {
  } else if (!(now == identity)) {
    error = kChanged;  // replaced since it was read
  } else {
    error = WriteMarkIfUnchanged(
        expected, attribute, kChanged,
        [&](unsigned char* word) {
          errno = 0;
          if (ReadAt(handle, reinterpret_cast<char*>(word), 2, offset) == 2) return 0;
          return errno != 0 ? errno : EIO;
        },
        [&](const unsigned char* word) {
          return WriteAt(handle, reinterpret_cast<const char*>(word), 2, offset);
        });
    if (error == 0) g_unflushed.push_back(path);
  }
  return CloseKeepingError(handle, error);
}

int RobotMakeEmptyFile(const std::string& path) {
  HANDLE handle =
      winseam::Create(path.c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  return CloseKeepingError(handle, 0);
}

int RobotRemoveFile(const std::string& path) {
  return winseam::Delete(path.c_str()) ? 0 : LastError();
}

int RobotMakePrivateFolder(const std::string& stem, std::string* path) {
  // The folder for temporary files of this user; its permissions are the user's alone.
  std::string base = TempBase();
  if (base.empty()) return kNoAnswerFolder;
  std::string start = base + stem + std::to_string(RobotProcessId()) + ".";
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t seed = winseam::TickMs() * 2654435761u + static_cast<uint64_t>(RobotProcessId());
  for (int tries = 0; tries < kMostFolderTries; ++tries) {
    std::string name = start;
    for (int i = 0; i < kRandomLetters; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    if (winseam::MakeFolder(name.c_str())) {
      *path = name;
      return 0;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return LastError();
  }
  return EEXIST;
}

int RobotRemoveStalePrivateFolders(const std::string& stem) {
  std::string base = TempBase();
  if (base.empty()) return 0;
  std::vector<std::string> stale;
  RobotListFolder(base, [&](const char* name, bool maybeFile) {
    if (maybeFile || strncmp(name, stem.c_str(), stem.size()) != 0) return;
    char* end = nullptr;
    long process = strtol(name + stem.size(), &end, 10);
    if (end == name + stem.size() || *end != '.' || process <= 0 || process > INT_MAX) return;
    std::string path = base + name;
    DWORD attributes = winseam::Attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return;
    }
    if (RobotProcessIsGone(static_cast<int>(process))) stale.push_back(path);
  });
  for (const std::string& path : stale) RobotRemoveFolder(path);
  return static_cast<int>(stale.size());
}

void RobotRemoveFolder(const std::string& path) {
  RobotListFolder(path,
                  [&](const char* name, bool) { winseam::Delete(Inside(path, name).c_str()); });
  winseam::RemoveFolder(path.c_str());
}

// Windows has no folder owner a program switches to: the robot runs as the user that started it.
FolderOwner RobotFolderOwner(const std::string&) { return FolderOwner{}; }

unsigned RobotUser() { return 0; }

int RobotBecome(unsigned, unsigned) { return 0; }

std::string RobotUserName(unsigned user) { return "user " + std::to_string(user); }

void RobotCatchStopSignals() {
  g_stopSignalsError = winseam::OnConsoleControl(OnControl) ? 0 : LastError();
}

int RobotStopSignalsError() { return g_stopSignalsError; }

int RobotStopAsked() { return static_cast<int>(InterlockedCompareExchange(&g_stopSignal, 0, 0)); }

bool RobotStopReachesQuorin(int) { return true; }

// Windows sends no signals: the console's event, by its name in the system's headers.
std::string RobotSignalName(int signal) {
  switch (InterlockedCompareExchange(&g_stopEvent, 0, 0)) {
    case CTRL_C_EVENT:
      return "Ctrl-C (CTRL_C_EVENT)";
    case CTRL_BREAK_EVENT:
      return "Ctrl-Break (CTRL_BREAK_EVENT)";
    case CTRL_CLOSE_EVENT:
      return "the console's closing (CTRL_CLOSE_EVENT)";
    case CTRL_LOGOFF_EVENT:
      return "the user's logoff (CTRL_LOGOFF_EVENT)";
    case CTRL_SHUTDOWN_EVENT:
      return "the system's shutdown (CTRL_SHUTDOWN_EVENT)";
    default:
      return signal == SIGINT ? "Ctrl-C (CTRL_C_EVENT)" : "Ctrl-Break (CTRL_BREAK_EVENT)";
  }
}

LocalTime RobotNow() {
  FILETIME utc = winseam::Now();
  uint64_t ticks = (static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
  FILETIME local;
  SYSTEMTIME parts;
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &parts);
  return {parts.wYear,   parts.wMonth,  parts.wDay,
          parts.wHour,   parts.wMinute, parts.wSecond,
          static_cast<int64_t>((ticks - kEpochTicks) / kTicksPerSecond)};
}

int64_t RobotClockMs() { return static_cast<int64_t>(winseam::TickMs()); }

void RobotPause(int milliseconds) { winseam::SleepMs(static_cast<DWORD>(milliseconds)); }

int RobotProcessId() { return static_cast<int>(winseam::ProcessId()); }

std::string RobotErrorText(int error) {
  // The C runtime of Windows has no words for these.
  switch (error) {
    case kChanged:
      return "it was changed or replaced since it was read";
    case ELOOP:
      return "a link, not a file";
    case ENOSYS:
      return "not supported by this file system";
    case kSharingViolation:
      return "a sharing violation: another program holds it open without sharing";
    case kLockStillHeld:
      return "another process has held its lock for " + std::to_string(g_lockWaitSeconds) +
             " seconds; the next run tries again";
    case kLockWaitStopped:
      return "the wait for another process's lock was stopped";
    case kNoAnswerFolder:
      return g_noAnswerFolder;
    default:
      return strerror(error);
  }
}

bool RobotEndsFolder(char c) { return c == '\\' || c == '/' || c == ':'; }
