// quorin-post's end-to-end harness: a fresh folder with copies of the real quorin and
// quorin-post, quorin's control file beside them with its POST lines, the documents, the
// POSTPATH folder out/, runs of quorin-post with its log and exit code, and the packets it
// wrote read back message by message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/e2e/harness.h"
#include "tests/post/packet_read.h"

struct PostResult {
  int exitCode = -1;
  int signal = 0;
  std::string log;     // standard error
  std::string output;  // standard output
};

class PostBox {
 public:
  // A folder under /tmp with copies of quorin and quorin-post (or `postBinary`); the runs'
  // TMPDIR is its tmp/ folder.
  explicit PostBox(const char* postBinary = nullptr);

  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    box_.Write(relative, bytes);
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }
  const std::string& folder() const { return box_.folder(); }

  // quorin.Ctl: ADDRESS 2:5020/2, POSTPATH out/, the extra settings, MAILPATH and BASEPATH,
  // then a small catalogue.
  void WriteControl(const std::vector<std::string>& extraSettings) const;

  PostResult Run(std::vector<std::string> args = {},
                 const std::vector<std::string>& environment = {}) const;

  // What the real quorin answers for these arguments (the destination is inserted).
  std::string QuorinAnswer(std::vector<std::string> args) const;
  // The names in out/, sorted; the packets' names among them.
  std::vector<std::string> OutNames() const;
  std::vector<std::string> Packets() const;
  // Every message of every packet in out/, the packets in name order.
  std::vector<PostedMessage> AllMessages() const;

 private:
  Sandbox box_;
};

// Today's local date as the state writes it ("2027-01-03"), and the day of the week
// (0 Monday to 6 Sunday) and of the month.
std::string TodayText();
int TodayWeekDay();
int TodayMonthDay();
