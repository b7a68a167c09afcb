// Whether an answer quorin gave may be sent: the control file it read must be the one the run
// checked, unchanged while quorin ran, and not so freshly written that it may still be being
// written. An operator who edits the file in place (truncate, then write) would otherwise have
// answers from a half-written catalogue sent and their requests taken as done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The control file as one look saw it.
struct ControlFileState {
  int error = 0;  // it could not be looked at (the host's error number)
  uint64_t device = 0;
  uint64_t inode = 0;  // on Windows the file's index on its volume
  uint64_t size = 0;
  int64_t modified = 0;  // last written, nanoseconds since the epoch
  int64_t changed = 0;   // its status last changed (0 where the system keeps no such time)
  bool operator==(const ControlFileState&) const = default;
};
struct ControlFileLook {
  ControlFileState state;
  int64_t now = 0;  // the system's time of the look, nanoseconds since the epoch
};
// Looks at the file at path (following a link to it, as quorin opens it).
ControlFileLook LookAtControlFile(const std::string& path);
// Waits while a freshly written control file settles.
void PauseForControlFile(int64_t milliseconds);

// A file written this recently may still be being written.
inline constexpr int64_t kControlFileSettleSeconds = 2;

class ControlFileWatch {
 public:
  // Takes the look that later ones are compared with: before the run checks the file. One
  // written in the last seconds is first given the rest of them to settle (told in the log
  // as program's).
  ControlFileWatch(std::string_view program, std::string path);
  // Before each quorin run.
  void BeforeQuorin();
  // After it: empty when its answer may be sent, else why not (a sentence for the log).
  std::string AfterQuorin();
  // The file is no longer the one the run checked: no answer of this run can be sent.
  bool changed() const { return changed_; }
  // Why nothing more is answered in this run, once changed().
  std::string ChangedReason() const;

 private:
  std::string path_;
  ControlFileState checked_;
  ControlFileLook before_;
  bool changed_ = false;
};
