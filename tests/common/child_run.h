// How the test harnesses run a program as a child: its arguments, environment, working folder,
// standard input and where its output goes, a time limit on every wait, and its end (exit code
// or signal). A child is ended only by its own process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Where a child's standard output or standard error goes.
struct ChildStream {
  enum Kind {
    kKeep,     // the test's own
    kCapture,  // a pipe the runner reads into the result
    kDiscard,  // /dev/null
    kClose,    // closed: the child starts without it
    kHandle,   // the test's open handle `handle`
    kFile,     // the file `file`, created or emptied
  };
  Kind kind = kKeep;
  int handle = -1;
  std::string file;
};

struct ChildCommand {
  std::string program;                   // the file run
  std::vector<std::string> args;         // the arguments after argv[0]
  std::string argv0;                     // empty: program
  std::vector<std::string> environment;  // "NAME=value", over the test's own
  std::string workingFolder;             // empty: the test's own
  std::string inputFile;                 // standard input from this file; empty: the test's
  ChildStream output{ChildStream::kCapture, -1, {}};
  ChildStream errors{ChildStream::kKeep, -1, {}};
  long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, -1 for none
  long openFileLimit = -1;  // RLIMIT_NOFILE, -1 for none; no handle of the test is passed on
  // Start with the system's handling of SIGINT and SIGPIPE rather than what the test has;
  // ignoreInterrupt then starts it with SIGINT ignored, as a shell's background job.
  bool defaultSignals = false;
  bool ignoreInterrupt = false;
};

struct ChildResult {
  int exitCode = -1;      // -1 when it did not exit normally, or ran out of time
  int signal = 0;         // the signal that ended it, if any
  bool timedOut = false;  // still going at the time limit, and killed
  std::string output;     // with ChildStream::kCapture
  std::string errors;
};

// A child that goes on while the test looks at it; one still going at the end is killed.
class Child {
 public:
  explicit Child(const ChildCommand& command);  // throws std::runtime_error when it cannot start
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Finished();
  void Send(int signalNumber) const;
  // Reads what it writes until it ends; one still going after `limit` is killed.
  ChildResult Wait(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int status_ = 0;
  bool done_ = false;
};

// Runs a child to its end, within `limit`.
ChildResult RunChild(const ChildCommand& command, std::chrono::milliseconds limit);

// Starts a child that writes nowhere the runner reads (no kCapture) and returns its id, for a
// test that starts many; WaitChild waits for it, killing it after `limit`.
pid_t StartChild(const ChildCommand& command);
ChildResult WaitChild(pid_t child, std::chrono::milliseconds limit);

// The lines of a text split at "\n", without it; no empty line after a last "\n".
std::vector<std::string> SplitLines(const std::string& text);
