// quorin-freq's end-to-end harness: a fresh folder with copies of the real quorin and
// quorin-freq, quorin's control file beside them, a session file and a request list as binkd
// leaves them, and runs of quorin-freq with its log, exit code and the files it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/e2e/harness.h"

struct FreqResult {
  int exitCode = -1;
  int signal = 0;
  std::string log;     // standard error
  std::string output;  // standard output
};

struct FreqRunOptions {
  int inheritedHandle = -1;     // a descriptor the run inherits, as binkd's session socket
  std::string temporaryFolder;  // its TMPDIR; empty for the box's tmp/
  std::vector<std::string> environment;  // "NAME=value" more
};

class FreqBox {
 public:
  // A folder under /tmp with copies of quorin and quorin-freq (or `freqBinary`); the runs'
  // TMPDIR is its tmp/ folder.
  explicit FreqBox(const char* freqBinary = nullptr);

  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    box_.Write(relative, bytes);
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }
  const std::string& folder() const { return box_.folder(); }

  // quorin.Ctl: the extra settings, MAILPATH and BASEPATH, then a small catalogue.
  void WriteControl(const std::vector<std::string>& extraSettings = {}) const;
  // The request list in.req and the session file in.srf naming it and out.rsp, as binkd
  // writes them.
  void Request(const std::string& requestList) const;

  FreqResult Run(std::vector<std::string> args = {}, const FreqRunOptions& options = {}) const;

  // What the real quorin answers for these arguments (the destination is inserted).
  std::string QuorinAnswer(std::vector<std::string> args) const;
  // The response list's paths, in order, after their "-".
  std::vector<std::string> Listed() const;
  // The names the listed files are sent under (their base names), in order.
  std::vector<std::string> SentNames() const;
  // Every file and folder under the box but tmp/, with its size, sorted.
  std::vector<std::string> Tree() const;
  // The entries of tmp/, sorted.
  std::vector<std::string> TemporaryFolders() const;

 private:
  Sandbox box_;
};

// A stand-in for quorin at box/name, with a copy of quorin's control file beside it.
void WriteStandIn(const FreqBox& box, const std::string& name, const std::string& script);
