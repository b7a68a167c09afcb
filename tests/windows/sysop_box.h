// A Windows sysop's installation for the tests of its dead ends: quorin.exe and a companion in a
// folder of the test's choosing (one with a blank, one too long for quorin's names), QUORIN.CTL
// beside them with the example catalogue, DOCS\ and MAIL\; runs with standard error read back
// and TEMP set for the run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/windows/harness.h"

// Sets an environment variable (TEMP and TMP together when name is "TEMP") for the runs started
// while it lives; the old value comes back after.
class RunSetting {
 public:
  RunSetting(const std::string& name, const std::string& value);
  ~RunSetting();
  RunSetting(const RunSetting&) = delete;
  RunSetting& operator=(const RunSetting&) = delete;

 private:
  struct Old {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Old> old_;
};

class SysopBox {
 public:
  // folder: ending with "\" (empty: a unique one); the companion is copied in as companionName,
  // quorin.exe as quorinName.
  SysopBox(const std::string& folder, const char* companion, const std::string& companionName,
           const std::string& quorinName = "QUORIN.EXE");

  const WinSandbox& box() const { return box_; }
  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  const std::string& folder() const { return box_.folder(); }

  void Write(const std::string& relative, const std::string& bytes) const;
  // QUORIN.CTL: the settings, MAILPATH and BASEPATH of the box, then the example catalogue.
  void WriteControl(const std::vector<std::string>& settings = {"ADDRESS 2:5020/2@fidonet"}) const;
  // The request 2.msg that crashmail tossed, above the high-water mark 1.msg.
  void Toss() const;
  std::vector<std::string> MailNames() const;

  // The path of a program in the box as a command line starts with it (quoted if need be).
  std::string Program(const std::string& name) const;
  // The command line run in the box's folder, its standard error in a file read back.
  LoggedRun Run(const std::string& commandLine) const;

 private:
  WinSandbox box_;
};

std::string ReadOutside(const std::string& path);
// A folder under C:\QUORIN-TESTS\ whose path ends in last (such as "My BBS\") and is at least
// length characters long, of parts of eight letters that no short name makes shorter.
std::string DeepFolder(size_t length, const std::string& last);
// A folder under C:\QUORIN-TESTS\ whose path, with its "\", is exactly length characters long.
std::string FolderOfLength(size_t length);
// The short (8.3) form of a path that is there, "" when the system gives none.
std::string ShortPath(const std::string& path);
