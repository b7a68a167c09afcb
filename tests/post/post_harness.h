// quorin-post's end-to-end harness: a fresh folder with copies of the real quorin and
// quorin-post, quorin's control file beside them with its POST lines, the documents, the
// POSTPATH folder out/, runs of quorin-post with its log and exit code, and the packets it
// wrote read back message by message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/companion_box.h"
#include "tests/post/packet_read.h"

using PostResult = CompanionResult;

class PostBox : public CompanionBox {
 public:
  // A folder under /tmp with copies of quorin and quorin-post (or `postBinary`); the runs'
  // TMPDIR is its tmp/ folder.
  explicit PostBox(const char* postBinary = nullptr);

  // quorin.Ctl: ADDRESS 2:5020/2, POSTPATH out/, the extra settings, MAILPATH and BASEPATH,
  // then a small catalogue.
  void WriteControl(const std::vector<std::string>& extraSettings) const;

  PostResult Run(std::vector<std::string> args = {},
                 const std::vector<std::string>& environment = {}) const;

  // The names in out/, sorted; the packets' names among them.
  std::vector<std::string> OutNames() const;
  std::vector<std::string> Packets() const;
  // Every message of every packet in out/, the packets in name order.
  std::vector<PostedMessage> AllMessages() const;
};

// Today's local date as the state writes it ("2027-01-03"), and the day of the week
// (0 Monday to 6 Sunday) and of the month.
std::string TodayText();
int TodayWeekDay();
int TodayMonthDay();
