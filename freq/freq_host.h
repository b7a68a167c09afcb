// quorin-freq's seam to the operating system: reading the session file and the request list,
// its private folders and the answer files in it, the response list. Its calls go through the
// companions' seam (companion/companion_calls.h), which a test build swaps for a fault
// injector. Errors are the host's error numbers (errno; Windows error codes on Windows), 0 is
// success; nothing else of the system leaks above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where the program is installed, as binkd's exec line names it (on Windows its own path, each
// "\" written twice).
std::string FreqInstalledPath();

struct FreqFileRead {
  int error = 0;          // 0, or why it could not be read
  bool complete = false;  // bytes holds the whole file
  std::string bytes;      // at most the limit
};
// Reads up to limit bytes of a regular file, without waiting on a FIFO.
FreqFileRead FreqReadFile(const std::string& path, size_t limit);

// The folder for private folders: $TMPDIR when it is an absolute path binkd can read back (no
// blank), else /tmp. On Windows %TEMP%, else the program's own folder, each as written or by its
// short name, the first that binkd can read back and quorin.exe opens the answers in; empty when
// none does, and *why (when given) then says what was tried.
std::string FreqTemporaryBase(std::string* why = nullptr);
// A new folder only this user can enter under base (on Windows: with the rights of base),
// named quorin-freq.XXXXXX (on POSIX quorin-freq.HHHHXXXXXX, HHHH the hour it was made).
int FreqMakePrivateFolder(const std::string& base, std::string* path);
// Removes the folders quorin-freq.* of this user under base, with the files in them, that were
// last changed more than maxAgeSeconds ago (on Windows whoever's they are: the folder is the
// user's own %TEMP%); returns how many were removed. A link of that name is no folder of its
// own. On POSIX a folder whose name says it is young is passed over unopened, and at most a
// few others are looked at per call, picked at random.
int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds);
// Removes a private folder and the files in it.
void FreqRemoveFolder(const std::string& path);

// Creates the file as a new empty one, mode 0644 whatever the umask (no mode on Windows), never
// one that exists.
int FreqCreateAnswerFile(const std::string& path);
// The size of a regular file; an error when it is none. On Windows the file is written to the
// disk first.
int FreqRegularFileSize(const std::string& path, uint64_t* size);
int FreqRemoveFile(const std::string& path);

// Appends text to the file in one go, creating it (mode 0644) when it does not exist; a text
// that could not be appended whole is taken away again. Anything but a regular file (a link,
// a FIFO, a device) is refused without waiting.
int FreqAppendToFile(const std::string& path, const std::string& text);

// Seconds on a clock that only goes forward.
int64_t FreqClockSeconds();
