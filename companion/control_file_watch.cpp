// The comparison of the control file's looks before and after each quorin run with the look
// taken before the run checked it.
#include "companion/control_file_watch.h"

#include <utility>

#include "companion/log_line.h"

namespace {

constexpr int64_t kNanoseconds = 1000000000;
constexpr int64_t kSettleNs = kControlFileSettleSeconds * kNanoseconds;

// Nanoseconds until the file looked at is old enough to be trusted; 0 when it is.
int64_t Unsettled(const ControlFileLook& look) {
  if (look.state.error != 0) return 0;
  int64_t age = look.now - look.state.modified;
  // A time ahead of the clock (another machine's) is waited for no longer than the rule.
  return age >= kSettleNs ? 0 : (age < 0 ? kSettleNs : kSettleNs - age);
}

}  // namespace

ControlFileWatch::ControlFileWatch(std::string_view program, std::string path)
    : path_(std::move(path)) {
  ControlFileLook look = LookAtControlFile(path_);
  if (int64_t wait = Unsettled(look); wait > 0) {
    WriteLogLine(program, "the control file " + path_ + " was written less than " +
                              std::to_string(kControlFileSettleSeconds) +
                              " seconds ago: waiting for it to settle before it is read");
    PauseForControlFile(wait / 1000000 + 1);
    look = LookAtControlFile(path_);
  }
  checked_ = look.state;
}

void ControlFileWatch::BeforeQuorin() { before_ = LookAtControlFile(path_); }

std::string ControlFileWatch::ChangedReason() const {
  return "the control file " + path_ +
         " changed since the run checked it (replace it whole: write a new file, then rename "
         "it over the old one)";
}

std::string ControlFileWatch::AfterQuorin() {
  ControlFileLook after = LookAtControlFile(path_);
  if (checked_.error != 0 || before_.state.error != 0 || after.state.error != 0) {
    int error = checked_.error != 0 ? checked_.error
                                    : (before_.state.error != 0 ? before_.state.error
                                                                : after.state.error);
    changed_ = true;
    return "the control file " + path_ + " cannot be looked at: " + ErrorText(error);
  }
  if (!(before_.state == checked_) || !(after.state == checked_)) {
    changed_ = true;
    if (!(before_.state == checked_)) return ChangedReason();
    return "the control file " + path_ +
           " changed while quorin answered from it (replace it whole: write a new file, then "
           "rename it over the old one)";
  }
  // Written less than the settling time before quorin began (or later, by another clock).
  if (Unsettled(before_) > 0) {
    return "the control file " + path_ + " was written less than " +
           std::to_string(kControlFileSettleSeconds) +
           " seconds before quorin read it and may still be being written";
  }
  return std::string();
}
