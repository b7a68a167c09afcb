// The host layer on Windows: files, the program's path, the command tail, Ctrl-C and the exit,
// through the "A" forms of the Win32 API, so names are bytes in the system's ANSI code page.
#include <cstring>

#include "core/command_tail.h"
#include "core/host.h"
#include "core/host_win32_calls.h"

const bool kHostSlashEndsFolder = false;
const char* const kHostManual = "QUORIN.TXT beside the program";
const int kHostIoError = ERROR_IO_DEVICE;

namespace {

// The command line may hold 32,767 characters; a path somewhat fewer.
constexpr DWORD kLongestText = 32768;

const char* g_commandTail = "";
UINT g_interruptExitCode = 0;
HANDLE g_standardOutput = INVALID_HANDLE_VALUE;

// Appended disk files hold a lock until they are closed; a run has at most a few at once.
constexpr int kMaxLocked = 8;
int g_locked[kMaxLocked];
int g_lockedCount = 0;

// The lock lies far past any real data, so readers of the file never meet it; appenders
// queue on it.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFEu;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFFu;

// Kernel handles carry 32 significant bits, so they fit the int of a HostFile both ways.
HANDLE AsHandle(int handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }
int AsInt(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

int LastError() {
  DWORD error = GetLastError();
  return error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

bool IsDisk(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

OVERLAPPED At(int64_t offset) {
  OVERLAPPED where;
  memset(&where, 0, sizeof where);
  where.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return where;
}

// Waits for the lock; false when the file system cannot lock.
bool Lock(HANDLE handle) {
  OVERLAPPED where = At(0);
  where.Offset = kLockOffsetLow;
  where.OffsetHigh = kLockOffsetHigh;
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where) != 0;
}

void Unlock(HANDLE handle) {
  OVERLAPPED where = At(0);
  where.Offset = kLockOffsetLow;
  where.OffsetHigh = kLockOffsetHigh;
  UnlockFileEx(handle, 0, 1, 0, &where);
}

bool TakeLocked(int handle) {
  for (int i = 0; i < g_lockedCount; ++i) {
    if (g_locked[i] == handle) {
      g_locked[i] = g_locked[--g_lockedCount];
      return true;
    }
  }
  return false;
}

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The handler runs on a thread of its own; the run ends there at once.
  ExitProcess(g_interruptExitCode);
}

// Opens name for appending: a disk file for reading and writing (for the character-26 check),
// a device or pipe for writing only, as some of them (CON) open no other way.
int OpenForAppend(const char* name, HANDLE* out) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE handle = SysCreateFile(name, GENERIC_WRITE, share, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  if (!IsDisk(handle)) {
    *out = handle;
    return 0;
  }
  HANDLE both = ReOpenFile(handle, GENERIC_READ | GENERIC_WRITE, share, 0);
  int error = both == INVALID_HANDLE_VALUE ? LastError() : 0;
  CloseHandle(handle);
  if (error != 0) return error;
  *out = both;
  return 0;
}

// CreateFileA opens no folder without FILE_FLAG_BACKUP_SEMANTICS: it is "access denied", which
// a folder's attributes tell from a file that may not be read.
bool IsFolder(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the system takes the name for a device (COM1.TXT, C:\DOCS\NUL, CON: its full path
// is then \\.\<device>) although it is not written as one.
bool NamesSystemDevice(const char* name) {
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(name, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  auto devicePath = [](const char* path) { return strncmp(path, "\\\\.\\", 4) == 0; };
  return devicePath(full) && !devicePath(name);
}

}  // namespace

void HostStartRun(int, char**) {
  // A missing disk or a drive without media is a failed open, never a dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const char* line = GetCommandLineA();
  g_commandTail = CommandTail(line != nullptr ? line : "");
  g_standardOutput = SysGetStdHandle(STD_OUTPUT_HANDLE);
  // Started without standard output, the run writes its messages to nowhere, not to a
  // handle that fails: the answer in the destination is still the answer.
  if (g_standardOutput == nullptr || g_standardOutput == INVALID_HANDLE_VALUE) {
    g_standardOutput = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  }
}

int HostProgramPath(char* out, int size) {
  static char path[kLongestText];
  DWORD length = GetModuleFileNameA(nullptr, path, kLongestText);
  if (length >= kLongestText) length = 0;
  int count = static_cast<int>(length) < size ? static_cast<int>(length) : size;
  memcpy(out, path, static_cast<size_t>(count));
  return static_cast<int>(length);
}

// The control file is no link there: it is the file to edit.
int HostFileBehind(const char* name, char* out, int size) {
  int length = static_cast<int>(strlen(name));
  memcpy(out, name, static_cast<size_t>(length < size ? length : size));
  return length;
}

// The whole tail is one piece: the words are found in it by the command line's own rule.
int HostArgumentPieceCount() { return g_commandTail[0] != '\0' ? 1 : 0; }

const char* HostArgumentPiece(int index) { return index == 1 ? g_commandTail : ""; }

int HostOpen(const char* name, HostAccess access, HostFile* file) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (access == HostAccess::kDocument && NamesSystemDevice(name)) return kHostNotADocument;
  int error = 0;
  if (access != HostAccess::kAppend) {
    handle = SysCreateFile(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) error = LastError();
  } else {
    error = OpenForAppend(name, &handle);
  }
  if (error != 0) return error == ERROR_ACCESS_DENIED && IsFolder(name) ? ERROR_DIRECTORY : error;
  DWORD type = GetFileType(handle);
  if (access == HostAccess::kDocument && type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
    CloseHandle(handle);
    return kHostNotADocument;
  }
  file->handle = AsInt(handle);
  file->device = type != FILE_TYPE_DISK;
  if (access == HostAccess::kAppend && !file->device) {
    // Runs that append to the same file at once wait for each other instead of interleaving.
    // Where the file system serves no lock, the file is appended to unlocked.
    if (Lock(handle) && g_lockedCount < kMaxLocked) g_locked[g_lockedCount++] = file->handle;
  }
  return 0;
}

long HostRead(const HostFile& file, char* buffer, long size) {
  DWORD got = 0;
  if (SysReadFile(AsHandle(file.handle), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    return static_cast<long>(got);
  }
  int error = LastError();
  // A pipe whose writer has gone is at the end of its data: one that closed its end says
  // ERROR_BROKEN_PIPE, a server that disconnected it after its data ERROR_PIPE_NOT_CONNECTED.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return 0;
  return -error;
}

long HostReadAt(const HostFile& file, int64_t offset, char* buffer, long size) {
  HANDLE handle = AsHandle(file.handle);
  // A positioned read moves the file pointer; it is put back for the reads and writes after.
  LARGE_INTEGER zero = {};
  LARGE_INTEGER saved = {};
  if (!SetFilePointerEx(handle, zero, &saved, FILE_CURRENT)) return -LastError();
  long done = 0;
  long result = 0;
  while (done < size) {
    OVERLAPPED where = At(offset + done);
    DWORD got = 0;
    if (!SysReadFile(handle, buffer + done, static_cast<DWORD>(size - done), &got, &where)) {
      int error = LastError();
      if (error == ERROR_HANDLE_EOF) break;
      result = -error;
      break;
    }
    if (got == 0) break;
    done += static_cast<long>(got);
  }
  SetFilePointerEx(handle, saved, nullptr, FILE_BEGIN);
  return result < 0 ? result : done;
}

long HostWrite(const HostFile& file, const char* buffer, long size) {
  HANDLE handle = AsHandle(file.handle);
  DWORD put = 0;
  BOOL written;
  if (file.device || handle == g_standardOutput) {
    written = SysWriteFile(handle, buffer, static_cast<DWORD>(size), &put, nullptr);
  } else {
    // An appended file is written at its end, wherever the file pointer stands.
    OVERLAPPED end = At(0);
    end.Offset = 0xFFFFFFFFu;
    end.OffsetHigh = 0xFFFFFFFFu;
    written = SysWriteFile(handle, buffer, static_cast<DWORD>(size), &put, &end);
  }
  if (!written) return -LastError();
  return static_cast<long>(put);
}

int64_t HostFileSize(const HostFile& file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(AsHandle(file.handle), &size)) return -LastError();
  return static_cast<int64_t>(size.QuadPart);
}

int HostTruncate(const HostFile& file, int64_t size) {
  HANDLE handle = AsHandle(file.handle);
  LARGE_INTEGER at;
  at.QuadPart = size;
  if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) return LastError();
  if (!SetEndOfFile(handle)) return LastError();
  return 0;
}

int HostClose(HostFile& file) {
  int handle = file.handle;
  file.handle = -1;
  if (handle == -1) return 0;
  // Unlocked before the close: the system frees a closed file's locks only in its own time.
  if (TakeLocked(handle)) Unlock(AsHandle(handle));
  if (AsHandle(handle) == g_standardOutput) return 0;
  if (!CloseHandle(AsHandle(handle))) return LastError();
  return 0;
}

HostFile HostStandardOutput() {
  HostFile file;
  file.handle = AsInt(g_standardOutput);
  file.device = !IsDisk(g_standardOutput);
  return file;
}

void HostEndOnInterrupt(int code) {
  g_interruptExitCode = static_cast<UINT>(code);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool HostOpenFoundNoFile(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:  // a folder
    case kHostNotADocument:
      return true;
    default:
      return false;
  }
}

void HostExit(int code) { ExitProcess(static_cast<UINT>(code)); }

// The file system ignores case by itself, so a name opens in any case: the file's own name, as
// the folder lists it, replaces the last part as written.
bool HostNameOnDisk(const char* name, char* out, int size) {
  size_t length = strlen(name);
  if (length >= static_cast<size_t>(size) || strpbrk(name, "*?") != nullptr) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  const char* last = name;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') last = c + 1;
  }
  size_t folder = static_cast<size_t>(last - name);
  size_t own = strlen(found.cFileName);
  // A name listed otherwise than written (its short form, another spelling) is kept as written.
  if (own != length - folder || _strnicmp(found.cFileName, last, own) != 0) {
    memcpy(out, name, length + 1);
    return true;
  }
  memcpy(out, name, folder);
  memcpy(out + folder, found.cFileName, own + 1);
  return true;
}
