// quorin-freq.exe's end-to-end harness: a sandbox with copies of quorin.exe and quorin-freq.exe,
// quorin's control file beside them, a session file and a request list as binkd leaves them,
// and runs of quorin-freq.exe with its log, output, exit code and the files it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/windows/harness.h"

using FreqWinResult = LoggedRun;

struct FreqWinOptions {
  std::string temporaryFolder;  // its TEMP and TMP; empty for the box's tmp\ folder
  std::vector<std::pair<std::string, std::string>> environment;  // more variables
};

class FreqWinBox {
 public:
  // A sandbox with quorin.exe and quorin-freq.exe (or the build freqBinary) in it.
  explicit FreqWinBox(const char* freqBinary = QUORIN_FREQ_BINARY);

  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  const std::string& folder() const { return box_.folder(); }
  void Write(const std::string& relative, const std::string& bytes) const {
    box_.Write(relative, bytes);
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }
  void MakeFolder(const std::string& relative) const { box_.MakeFolder(relative); }
  void AddProgram(const char* binary, const std::string& name) const {
    box_.AddProgram(binary, name);
  }

  // QUORIN.CTL: the extra settings, MAILPATH and BASEPATH, then a small catalogue.
  void WriteControl(const std::vector<std::string>& extraSettings = {}) const;
  // The request list inb\d63eb39d.req and the session file outb\139c0001.srf naming it and
  // outb\139c0001.rsp, as binkd writes them.
  void Request(const std::string& requestList) const;

  // Runs quorin-freq.exe with these words (default: the session file), standard input NUL.
  FreqWinResult Run(std::vector<std::string> args = {}, const FreqWinOptions& options = {}) const;

  // What quorin.exe itself appends for this command tail to an empty file.
  std::string QuorinAnswer(const std::string& tail) const;
  // The response list's lines.
  std::vector<std::string> ListLines() const;
  // The names the listed files are sent under (their base names), in order.
  std::vector<std::string> SentNames() const;
  // The entries of tmp\, sorted.
  std::vector<std::string> TemporaryFolders() const;

 private:
  WinSandbox box_;
};
