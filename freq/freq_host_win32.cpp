// quorin-freq's host layer on Windows: the only place where it calls the system, through the
// companions' Windows seam. Error numbers are Windows error codes.
#include "freq/freq_host.h"

#include <algorithm>
#include <string>

#include "companion/companion_calls_win32.h"
#include "companion/handle_io_win32.h"
#include "companion/program_path.h"
#include "companion/private_folder_win32.h"
#include "core/host.h"
#include "core/profile.h"
#include "freq/response_list.h"

namespace {

constexpr const char* kFolderPrefix = "quorin-freq.";
constexpr char kSeparator = '\\';
// The answer's path is quorin's destination argument, which quorin opens no further than its
// profile allows: base, "\quorin-freq.XXXXXX\" and a sent name of 8.3 characters fit in it.
constexpr size_t kFolderNameLength = 18;
constexpr size_t kLongestSentName = 12;
constexpr size_t kAnswerRoom = 1 + kFolderNameLength + kLongestSentName;
constexpr uint64_t kTicksPerSecond = 10000000;  // FILETIME counts 100 ns

HANDLE OpenExisting(const std::string& path, DWORD access) {
  return winseam::Create(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL);
}

// Why a name does not open as a disk file: a folder (which opens as "access denied"), else the
// open's own error.
int OpenError(const std::string& path) {
  int error = LastWindowsError();
  DWORD attributes = winseam::Attributes(path.c_str());
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return error == ERROR_ACCESS_DENIED && folder ? ERROR_DIRECTORY : error;
}

uint64_t Ticks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// One write of text at the end of the file, then the flush.
int WriteAtEnd(HANDLE handle, const std::string& text) {
  DWORD put = 0;
  if (!winseam::SeekEnd(handle) ||
      !winseam::Write(handle, text.data(), static_cast<DWORD>(text.size()), &put)) {
    return LastWindowsError();
  }
  if (put != text.size()) return ERROR_HANDLE_DISK_FULL;
  return winseam::Flush(handle) ? 0 : LastWindowsError();
}

}  // namespace

// binkd's configuration takes a "\" in a quoted string for an escape: each is written twice.
std::string FreqInstalledPath() {
  std::string self = ProgramPath();
  if (self.empty()) return "C:\\\\BBS\\\\quorin-freq.exe";  // where the manual installs it
  std::string doubled;
  for (char c : self) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return doubled;
}

FreqFileRead FreqReadFile(const std::string& path, size_t limit) {
  FreqFileRead result;
  HANDLE handle = OpenExisting(path, GENERIC_READ);
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = OpenError(path);
    return result;
  }
  // A device (NUL, COM1, a pipe) is no file binkd wrote.
  result.error = ReadDiskFile(handle, limit, &result.bytes, &result.complete);
  winseam::Close(handle);
  return result;
}

std::string FreqTemporaryBase(std::string* why) {
  // The path goes on quorin's command line and into the response list, each ending at a blank.
  std::string base = PrivateFolderBase(kAnswerRoom, why);
  if (!base.empty() && !IsListablePath(base + kSeparator)) {
    base.clear();
    if (why != nullptr) *why = "the folder for the answers is not a full path";
  }
  return base;
}

int FreqMakePrivateFolder(const std::string& base, std::string* path) {
  return MakePrivateFolder(base, kFolderPrefix, path);
}

int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds) {
  WIN32_FIND_DATAA found;
  std::string pattern = base + kSeparator + kFolderPrefix + "*";
  HANDLE search = winseam::FindFirst(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  uint64_t before = Ticks(winseam::Now()) - static_cast<uint64_t>(maxAgeSeconds) * kTicksPerSecond;
  int removed = 0;
  do {
    // A junction or link of that name is no folder of its own.
    bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                  (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (!folder || Ticks(found.ftLastWriteTime) >= before) continue;
    std::string path = base + kSeparator + found.cFileName;
    EmptyPrivateFolder(path);
    if (winseam::RemoveFolder(path.c_str())) ++removed;
  } while (winseam::FindNext(search, &found));
  winseam::FindEnd(search);
  return removed;
}

void FreqRemoveFolder(const std::string& path) {
  EmptyPrivateFolder(path);
  winseam::RemoveFolder(path.c_str());
}

int FreqCreateAnswerFile(const std::string& path) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return LastWindowsError();
  if (winseam::Close(handle)) return 0;
  int error = LastWindowsError();
  winseam::Delete(path.c_str());  // no answer of it will be listed
  return error;
}

// The answer's size once what quorin wrote is on the disk, before binkd is told of it.
int FreqRegularFileSize(const std::string& path, uint64_t* size) {
  HANDLE handle = OpenExisting(path, GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE) return OpenError(path);
  int error = 0;
  int64_t bytes = 0;
  if (winseam::FileType(handle) != FILE_TYPE_DISK) {
    error = kHostNotADocument;
  } else if (!winseam::Flush(handle) || !winseam::SizeOf(handle, &bytes)) {
    error = LastWindowsError();
  } else {
    *size = static_cast<uint64_t>(bytes);
  }
  winseam::Close(handle);
  return error;
}

int FreqRemoveFile(const std::string& path) {
  return winseam::Delete(path.c_str()) ? 0 : LastWindowsError();
}

// One write at the end of the list, flushed; a write that fails or takes only part is taken
// away again, since a line cut short could name the folder, which makes binkd give up the
// whole session. binkd runs a session's processors one after another.
int FreqAppendToFile(const std::string& path, const std::string& text) {
  HANDLE handle = winseam::Create(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return OpenError(path);
  int64_t before = 0;
  int error = 0;
  if (winseam::FileType(handle) != FILE_TYPE_DISK) {
    error = kHostNotADocument;
  } else if (!winseam::SizeOf(handle, &before)) {
    error = LastWindowsError();  // nothing written, and nothing to cut back to
  } else {
    error = WriteAtEnd(handle, text);
    // What the list held before stays; only this run's lines go.
    if (error != 0) winseam::CutAt(handle, before);
  }
  return CloseKeepingError(handle, error);
}

int64_t FreqClockSeconds() { return static_cast<int64_t>(winseam::TickMs() / 1000); }
