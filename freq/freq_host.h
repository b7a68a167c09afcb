// quorin-freq's seam to the operating system: reading the session file and the request list,
// its private folder and the answer files in it, the response list. Errors are errno values
// (0 is success); nothing else of the system leaks above this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sets up the process before anything else: a closed pipe is a failed write, and every
// descriptor but standard input, output and error (binkd's session socket among them) is
// closed on exec, so that no child of this run holds the caller's session.
void FreqStartRun();

struct FreqFileRead {
  int error = 0;          // 0, or why it could not be read
  bool complete = false;  // bytes holds the whole file
  std::string bytes;      // at most the limit
};
// Reads up to limit bytes of a regular file, without waiting on a FIFO.
FreqFileRead FreqReadFile(const std::string& path, size_t limit);

// The folder for private folders: $TMPDIR when it is an absolute path binkd can list (no
// blank), else /tmp.
std::string FreqTemporaryBase();
// A new folder only this user can enter under base, named quorin-freq.XXXXXX.
int FreqMakePrivateFolder(const std::string& base, std::string* path);
// Removes the folders quorin-freq.* of this user under base, with the files in them, that were
// last changed more than maxAgeSeconds ago; returns how many were removed.
int FreqRemoveOldFolders(const std::string& base, int64_t maxAgeSeconds);
// Removes a private folder and the files in it.
void FreqRemoveFolder(const std::string& path);

// Creates folder/name as a new empty file, mode 0644, never one that exists.
int FreqCreateAnswerFile(const std::string& path);
// The size of a regular file; an error when it is none.
int FreqRegularFileSize(const std::string& path, uint64_t* size);
int FreqRemoveFile(const std::string& path);

// Appends text to the file in one write, creating it (mode 0644) when it does not exist.
int FreqAppendToFile(const std::string& path, const std::string& text);

void FreqWriteError(const std::string& line);  // one line on standard error
int FreqWriteOutput(const std::string& text);  // standard output
std::string FreqErrorText(int error);

struct FreqChildRun {
  int error = 0;          // the child could not be started
  bool timedOut = false;  // killed at the time limit
  int exitCode = -1;      // -1 when it did not exit normally
  int signal = 0;         // the signal that ended it
  std::string output;     // its standard output, the first few kilobytes
};
// Runs program with the arguments as separate words (no shell), standard input from
// /dev/null, and waits at most `seconds`.
FreqChildRun FreqRunChild(const std::string& program, const std::vector<std::string>& args,
                          int seconds);
// Seconds on a clock that only goes forward.
int64_t FreqClockSeconds();
// The real path of the running program, or an empty text when the system cannot say.
std::string FreqProgramPath();
// The path with every link resolved; 0 or an error number.
int FreqRealPath(const std::string& path, std::string* real);
