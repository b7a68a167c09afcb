// quorin-post's host layer on Windows: the only place where it calls the system, through the
// companions' Windows seam. Error numbers are Windows error codes. The folder's owner is the
// business of its access rights, which Windows checks at every open; a link or junction named
// as POSTPATH is refused.
#include "post/post_host.h"

#include <algorithm>
#include <string>

#include "companion/companion_calls_win32.h"
#include "companion/handle_io_win32.h"
#include "companion/private_folder_win32.h"
#include "core/host.h"

namespace {

constexpr const char* kFolderPrefix = "quorin-post.";
// The answer's path is quorin's destination argument: "\quorin-post.XXXXXX\answer-<line>".
constexpr size_t kAnswerRoom = 1 + 18 + 1 + 7 + 10;
constexpr char kSeparator = '\\';
constexpr DWORD kLockPollMs = 100;
constexpr uint64_t kTicksPerSecond = 10000000;  // FILETIME counts 100 ns
constexpr uint64_t kTicksTo1970 = 116444736000000000u;

// Stops at three characters so that "C:\" keeps its separator: "C:" alone means the current folder
// of that drive. "C:\BBS\" becomes "C:\BBS".
std::string WithoutEnd(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// A name the system says is not there, as one error.
int NotThere(int error) {
  // Callers compare with kPostNoFile alone, so a missing folder on the way must read the same as a
  // missing file.
  return error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error;
}

}  // namespace

const char* const kPostInstalledPath = "C:\\BBS\\quorin-post.exe";
const int kPostNoFile = ERROR_FILE_NOT_FOUND;
const int kPostNameTaken = ERROR_ALREADY_EXISTS;
// What opening the lock file gives while another run has it open without sharing.
const int kPostLockHeld = ERROR_SHARING_VIOLATION;
const int kPostNotOwner = -1;  // never returned: the access rights decide
// PostCheckFolder does not return this here either; being negative, it stays apart from the
// Windows codes.
const int kPostOpenToAll = -2;

int PostCheckFolder(const std::string& folder) {
  DWORD attributes = winseam::Attributes(WithoutEnd(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return NotThere(LastWindowsError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ERROR_DIRECTORY;
  // A junction carries the directory flag too, so it passes the test above and has to be caught by
  // this one.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return ERROR_CANT_ACCESS_FILE;
  return 0;
}

// A lock file opened with no sharing: no other run opens it while this one holds it.
int PostTakeLock(const std::string& path, int seconds, const std::function<void()>& waiting,
                 PostLock* lock) {
  // With 0 seconds the file is tried once, since the deadline has then already come.
  uint64_t deadline = winseam::TickMs() + static_cast<uint64_t>(seconds) * 1000;
  bool told = false;
  for (;;) {
    // OPEN_ALWAYS takes a lock file left by an earlier run as readily as a new one; what locks is
    // the share mode 0, not the file's existence. Success is judged by the handle alone, because
    // opening an existing file this way also sets a last error.
    HANDLE handle = winseam::Create(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle != INVALID_HANDLE_VALUE) {
      lock->handle = reinterpret_cast<intptr_t>(handle);
      return 0;
    }
    // Fetched before the clock is read, since another system call may change the last error.
    int error = LastWindowsError();
    // Only a sharing violation is worth waiting for; any other error would be there at the next
    // try too, so it is returned at once.
    if (error != ERROR_SHARING_VIOLATION || winseam::TickMs() >= deadline) return error;
    if (!told) waiting();
    told = true;
    winseam::SleepMs(kLockPollMs);
  }
}

void PostReleaseLock(PostLock& lock) {
  // Closing the handle ends the lock. INVALID_HANDLE_VALUE is -1, the same as the field's default,
  // so a lock that was not taken or is already released is passed over.
  if (lock.handle >= 0) winseam::Close(reinterpret_cast<HANDLE>(lock.handle));
  lock.handle = -1;
}

PostFileRead PostReadFile(const std::string& path, size_t limit) {
  PostFileRead result;
  // The reparse flag opens a link itself instead of its target. Sharing only reads makes the open
  // fail while another program still has the file open for writing.
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = NotThere(LastWindowsError());
    return result;
  }
  result.error = ReadDiskFile(handle, limit, &result.bytes, &result.complete);
  winseam::Close(handle);
  return result;
}

int PostWriteNewFile(const std::string& path, const std::string& bytes) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) {
    int error = LastWindowsError();
    // CREATE_NEW reports a taken name as ERROR_FILE_EXISTS, while callers know it as
    // kPostNameTaken.
    return error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error;
  }
  int error = WriteWhole(handle, bytes.data(), bytes.size());
  if (error == 0 && !winseam::Flush(handle)) error = LastWindowsError();
  error = CloseKeepingError(handle, error);
  // Comes after the close because the handle does not share deletion: with it open, the delete
  // would fail.
  if (error != 0) winseam::Delete(path.c_str());
  return error;
}

// MoveFileEx without MOVEFILE_REPLACE_EXISTING never replaces a file.
int PostNameFile(const std::string& from, const std::string& to) {
  if (winseam::Move(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  int error = LastWindowsError();
  // Both codes mean a taken name; as kPostNameTaken it makes NamePacket try another number.
  return error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error;
}

int PostReplaceFile(const std::string& path, const std::string& bytes) {
  // In the same folder as path, so the move is a plain rename. If that move fails, the file stays
  // until the next call deletes it.
  std::string beside = path + ".new";
  winseam::Delete(beside.c_str());  // a run ended while writing it left it
  if (int error = PostWriteNewFile(beside, bytes); error != 0) return error;
  if (winseam::Move(beside.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return LastWindowsError();
}

// Each name was given with MOVEFILE_WRITE_THROUGH: the folder has nothing more to flush.
int PostFlushFolder(const std::string&) { return 0; }

bool PostNameExists(const std::string& path) {
  if (winseam::Attributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  int error = LastWindowsError();
  // Any other error counts as a name in use, so a name that could not be looked up is not taken
  // for free.
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

int PostRemoveFile(const std::string& path) {
  return winseam::Delete(path.c_str()) ? 0 : LastWindowsError();
}

int PostListFolder(const std::string& folder, const std::function<void(const char*)>& each) {
  WIN32_FIND_DATAA found;
  HANDLE search = winseam::FindFirst((WithoutEnd(folder) + kSeparator + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    int error = LastWindowsError();
    // The root of a drive has no "." entry, so an empty one finds nothing at all; that is an empty
    // listing, not a failure.
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  do {
    // Folders are left out, "." and ".." among them, so the callback sees names of files only.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) each(found.cFileName);
  } while (winseam::FindNext(search, &found));
  winseam::FindEnd(search);
  return 0;
}

int PostMakePrivateFolder(std::string* path, std::string* why) {
  // kAnswerRoom comes to 37: a separator, the 18 characters of "quorin-post.XXXXXX", a separator,
  // the 7 of "answer-" and up to 10 digits of a line number.
  std::string base = PrivateFolderBase(kAnswerRoom, why);
  // The caller logs the text in why when there is one, and this code only when there is none.
  if (base.empty()) return ERROR_PATH_NOT_FOUND;
  return MakePrivateFolder(base, kFolderPrefix, path);
}

int PostCreateAnswerFile(const std::string& path) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return LastWindowsError();
  // Closed at once: the file only has to exist, empty, before quorin is given its path.
  return CloseKeepingError(handle, 0);
}

void PostRemoveFolder(const std::string& path) {
  // Windows removes only an empty folder, so what is in it goes first.
  EmptyPrivateFolder(path);
  winseam::RemoveFolder(path.c_str());
}

bool PostLocalNow(PacketTime* now) {
  SYSTEMTIME local;
  // These fields hold the full year and months from 1 to 12, so they are copied without the
  // corrections that struct tm needs.
  winseam::LocalNow(&local);
  *now = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  return true;
}

int64_t PostEpochSeconds() {
  FILETIME now = winseam::Now();
  // The two 32-bit halves are joined before the arithmetic. FILETIME starts in 1601, so the ticks
  // up to 1970 are taken off: 10000000 ticks past that point give 1.
  uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<int64_t>((ticks - kTicksTo1970) / kTicksPerSecond);
}

int64_t PostClockSeconds() { return static_cast<int64_t>(winseam::TickMs() / 1000); }
