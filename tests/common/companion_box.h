// What the end-to-end harnesses of quorin-freq and quorin-post share: a fresh folder with copies
// of the real quorin and the companion, quorin's control file beside them, the documents in
// docs/, and runs of the companion with its log, output and exit code, TMPDIR in the box.
#pragma once

#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/e2e/harness.h"

struct CompanionResult {
  int exitCode = -1;
  int signal = 0;
  std::string log;     // standard error
  std::string output;  // standard output
};

struct CompanionRunOptions {
  int inheritedHandle = -1;     // a descriptor the run inherits, as binkd's session socket
  std::string temporaryFolder;  // its TMPDIR; empty for the box's tmp/
  std::vector<std::string> environment;  // "NAME=value" more
};

class CompanionBox {
 public:
  // A folder under /tmp with copies of quorin and of binary as `name`, and the folders docs/
  // and tmp/.
  CompanionBox(const char* binary, const std::string& name);

  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    box_.Write(relative, bytes);
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }
  const std::string& folder() const { return box_.folder(); }

  // quorin.Ctl: the settings, MAILPATH and BASEPATH into the box, then the catalogue; CR LF.
  void WriteControlFile(const std::vector<std::string>& settings,
                        const std::vector<std::string>& catalogue) const;
  // Runs the companion in the box, its standard input /dev/null, for a minute at most.
  CompanionResult RunCompanion(const std::vector<std::string>& args,
                               const CompanionRunOptions& options) const;
  // What the real quorin answers for these arguments (the destination is inserted).
  std::string QuorinAnswer(std::vector<std::string> args) const;

 protected:
  Sandbox box_;

 private:
  std::string name_;
};
