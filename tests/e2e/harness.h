// A fresh folder with a copy of the real program and its control file beside it, and a way to
// run that copy and see what it wrote to standard output, its exit code and the files it changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/common/child_run.h"

struct RunResult {
  int exitCode = -1;    // -1 when the program did not exit normally
  int signal = 0;       // the signal that ended it, if any
  std::string output;   // everything written to standard output
};

struct RunOptions {
  bool closeStandardOutput = false;
  long fileSizeLimit = -1;        // RLIMIT_FSIZE in bytes, -1 for none
  long openFileLimit = -1;        // RLIMIT_NOFILE, -1 for none
  std::string workingFolder;      // empty: the sandbox folder
  const char* program = nullptr;  // another path to run instead of the sandbox's copy
};

class Sandbox {
 public:
  // Copies the built program into a new folder under /tmp as `programName`.
  explicit Sandbox(const std::string& programName = "quorin");
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string Path(const std::string& relative) const;
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // The names in a folder of the sandbox, sorted.
  std::vector<std::string> Names(const std::string& relative) const;

  // Writes the control file the program reads: its base name with ".Ctl", beside it.
  void WriteControl(const std::string& bytes) const;
  // A control file whose settings point BASEPATH at the sandbox's docs/ folder, then `catalogue`.
  // Lines are joined with CR LF.
  void WriteCatalogue(const std::vector<std::string>& catalogueLines) const;

  RunResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) const;
  // Runs with arguments and returns the bytes appended to `dest`, which starts as `before`.
  RunResult RunInto(const std::string& dest, const std::string& before,
                    const std::vector<std::string>& args, std::string* after) const;

  const std::string& folder() const { return folder_; }
  const std::string& program() const { return program_; }

 private:
  std::string folder_;
  std::string program_;
  std::string programName_;
};

// Joins lines, each followed by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

struct BackgroundOptions {
  std::string program;                   // empty: the sandbox's copy
  std::string argv0;                     // empty: the program's path
  std::vector<std::string> environment;  // "NAME=value" added to the test's own
  std::string workingFolder;             // empty: the sandbox folder
  bool ignoreInterrupt = false;          // start with SIGINT ignored, as a background job
  int standardOutput = -1;               // a handle for standard output instead of a pipe the
                                         // test reads (the output is then not seen)
};

// A run of the sandbox's program that goes on while the test looks at it.
class Background {
 public:
  Background(const Sandbox& box, const std::vector<std::string>& args,
             const BackgroundOptions& options = {});
  ~Background();  // kills a run that is still going
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  bool Finished();
  void Send(int signalNumber) const;
  // Waits until the run ends; a run still going after 30 s is reported as hung (exit code -1).
  RunResult Wait();

 private:
  std::unique_ptr<Child> child_;
};
