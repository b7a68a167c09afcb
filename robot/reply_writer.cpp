// ReplyWriter: a group of replies from memory to named, checked files and marked requests.
#include "robot/reply_writer.h"

#include <algorithm>
#include <cstdio>

#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/mail_folder.h"
#include "robot/stored_message.h"

namespace {

// Names for the temporary files that stay as they are on FAT's 8.3 names.
std::string TempName(size_t count) {
  char name[kMaxTempName + 1];
  snprintf(name, sizeof name, "%s%06zu%s", kTempStem, count % 1000000, kTempExtension);
  return name;
}

// Temporary names tried for one part before the write counts as failed.
constexpr int kTempTries = 100;

}  // namespace

ReplyWriter::ReplyWriter(const std::string& folder, const std::string& busyFile,
                         unsigned replyMode, RobotLock& lock, RobotRecord& record)
    : folder_(folder), busyFile_(busyFile), replyMode_(replyMode), lock_(lock), record_(record) {}

ReplyWriter::~ReplyWriter() { ReleaseBusyFile(); }

void ReplyWriter::SetNumbers(uint32_t first, uint32_t floor) {
  next_ = first;
  floor_ = floor;
}

void ReplyWriter::Log(const std::string& line) const { WriteLogLine(kRobotProgram, line); }

void ReplyWriter::Add(PendingReply pending) {
  if (replies_.empty()) openedAt_ = RobotClockMs();
  Reply reply;
  for (std::string& bytes : pending.parts) {
    bytes_ += bytes.size();
    reply.parts.push_back(Part{std::move(bytes), "", {}, 0, false});
  }
  pending.parts.clear();
  reply.pending = std::move(pending);
  queue_.push_back(Entry{"", replies_.size()});
  replies_.push_back(std::move(reply));
}

void ReplyWriter::Note(const std::string& line) {
  if (queue_.empty()) {
    Log(line);
    return;
  }
  queue_.push_back(Entry{line, 0});
}

bool ReplyWriter::Due() const {
  return replies_.size() >= groupLimit_ || bytes_ >= kGroupBytes ||
         (!replies_.empty() && RobotClockMs() - openedAt_ >= kGroupMilliseconds);
}

void ReplyWriter::Fail(Reply& reply, const std::string& why) {
  if (reply.failure.empty()) reply.failure = why;
  for (Part& part : reply.parts) {
    if (!part.temp.empty()) RobotRemoveFile(folder_ + part.temp);
    part.temp.clear();
  }
}

void ReplyWriter::FailAll(const std::string& why) {
  for (Reply& reply : replies_) {
    if (reply.failure.empty()) Fail(reply, why);
  }
}

void ReplyWriter::WriteParts(Reply& reply) {
  for (Part& part : reply.parts) {
    if (part.named || !part.temp.empty()) continue;
    int error = EEXIST;
    for (int tries = 0; error == EEXIST && tries < kTempTries; ++tries) {
      part.temp = TempName(++tempCount_);
      error = RobotWriteNewFile(folder_, part.temp, part.bytes, replyMode_, &part.identity);
    }
    if (error != 0) {
      part.temp.clear();
      return Fail(reply, "cannot write the reply: " + RobotErrorText(error));
    }
  }
}

bool ReplyWriter::SaveSerial() {
  // Before any reply carrying one of them has a name: a crash must never give a serial twice.
  std::string text = FormatRobotRecord(record_, RobotNow().seconds);
  if (int error = RobotWriteLockRecord(lock_, text); error != 0) {
    FailAll("cannot save the MSGID serial in the lock file: " + RobotErrorText(error));
    return false;
  }
  recordChanged_ = false;
  return true;
}

bool ReplyWriter::TakeBusyFile() {
  if (busyFile_.empty()) return true;
  // One wait per run: after it ran out, the rest of the run does not wait again.
  if (busyGaveUp_) {
    FailAll("the tosser's busy file " + busyFile_ + " was still there after " +
            std::to_string(kBusyWaitMilliseconds / 1000) + " seconds");
    return false;
  }
  int64_t started = RobotClockMs() - busyWaited_;
  bool told = false;
  for (;;) {
    int holder = 0;
    int error = RobotCreateBusyFile(busyFile_, &holder);
    if (error == 0) {
      holdsBusyFile_ = true;
      busyWaited_ = RobotClockMs() - started;
      return true;
    }
    if (error == EEXIST && holder > 0 &&
        (holder == RobotProcessId() || RobotProcessIsGone(holder))) {
      // The tosser would wait on it for ever.
      Note("removed the tosser's busy file " + busyFile_ + " left by process " +
           std::to_string(holder) + ", which is gone");
      RobotRemoveFile(busyFile_);
      continue;
    }
    if (error != EEXIST) {
      FailAll("cannot create the tosser's busy file " + busyFile_ + ": " + RobotErrorText(error));
      return false;
    }
    if (RobotStopAsked() != 0) {
      FailAll("the run was stopped while the tosser's busy file " + busyFile_ + " was there");
      return false;
    }
    if (RobotClockMs() - started >= kBusyWaitMilliseconds) {
      busyGaveUp_ = true;
      FailAll("the tosser's busy file " + busyFile_ + " was still there after " +
              std::to_string(kBusyWaitMilliseconds / 1000) + " seconds");
      return false;
    }
    if (!told) Log("waiting while the tosser's busy file " + busyFile_ + " exists");
    told = true;
    RobotPause(kBusyLookMilliseconds);
  }
}

void ReplyWriter::ReleaseBusyFile() {
  if (!holdsBusyFile_) return;
  holdsBusyFile_ = false;
  // crashmail creates its busy file without asking whether one is there: one that no longer
  // holds this process's id is the tosser's now, which removes it at its end.
  FileRead held = RobotReadFile(busyFile_, kMaxBusyStamp);
  if (held.error == 0 && held.bytes == BusyStamp()) RobotRemoveFile(busyFile_);
}

void ReplyWriter::NameParts(Reply& reply) {
  for (Part& part : reply.parts) {
    if (part.named || part.temp.empty()) continue;
    uint32_t number = 0;
    int error = RobotNameMessage(folder_, part.temp, next_, kMaxMessageNumber, &number, &way_);
    if (error == ENOSPC && next_ > floor_ + 1) {
      // A stray high number took the top: the free ones below it serve.
      error = RobotNameMessage(folder_, part.temp, floor_ + 1, kMaxMessageNumber, &number, &way_);
    }
    if (error != 0 && way_ == NamingWay::kNone) {
      return Fail(reply, "cannot name the reply: the file system of " + folder_ +
                             " has neither hard links nor a rename that never replaces a file (" +
                             RobotErrorText(error) + ")");
    }
    if (error != 0) return Fail(reply, "cannot name the reply: " + RobotErrorText(error));
    part.temp.clear();
    if (way_ == NamingWay::kRename && !toldWay_) {
      toldWay_ = true;
      Note(folder_ + " has no hard links: replies are named by a rename that never replaces a file");
    }
    part.named = true;
    part.number = number;
    next_ = number + 1;
  }
}

void ReplyWriter::CheckParts(Reply& reply) {
  // The tosser may have picked the same number and written over the reply in place.
  for (Part& part : reply.parts) {
    if (!part.named) continue;
    std::string path = folder_ + std::to_string(part.number) + ".msg";
    if (RobotFileHolds(path, part.identity, part.bytes)) continue;
    reply.lost.push_back(part.number);
    part.named = false;
    part.number = 0;
  }
}

bool ReplyWriter::Flush(const std::string& what) {
  int error = RobotFlushFolder(folder_);
  // The marks since the last flush went to disk with it, or may be lost.
  for (size_t index : unflushedMarks_) {
    if (error != 0) {
      replies_[index].markFailure = "cannot flush the mark to disk: " + RobotErrorText(error);
    }
  }
  unflushedMarks_.clear();
  if (error != 0) flushFailure_ = "cannot flush " + what + " to disk: " + RobotErrorText(error);
  return error == 0;
}

bool ReplyWriter::Whole(const Reply& reply) {
  for (const Part& part : reply.parts) {
    if (!part.named) return false;
  }
  return true;
}

void ReplyWriter::NameAll() {
  for (int writing = 1;; ++writing) {
    for (Reply& reply : replies_) {
      if (reply.failure.empty()) NameParts(reply);
    }
    // All the group's names on disk by one flush of the folder, before any mark; and a tosser
    // that picked one of these numbers in the same moment has written over it by then.
    if (!Flush("the reply's name")) return FailAll(flushFailure_);
    bool again = false;
    for (Reply& reply : replies_) {
      if (!reply.failure.empty()) continue;
      CheckParts(reply);
      if (Whole(reply)) continue;
      if (writing == kMostWritings) {
        Fail(reply, "another program wrote over the reply each of " +
                        std::to_string(kMostWritings) + " times it was named");
        continue;
      }
      // The parts another program wrote over, written again under new numbers.
      WriteParts(reply);
      again = again || reply.failure.empty();
    }
    if (!again) return;
    if (!Flush("the reply")) return FailAll(flushFailure_);
  }
}

void ReplyWriter::Watch(Reply& reply) {
  // Before the mark: a request marked Received whose reply is not in the record could be lost.
  std::string lines;
  const PendingReply& p = reply.pending;
  // An earlier reply of the same request, written over, is answered by this one.
  size_t before = record_.watched.size();
  std::erase_if(record_.watched, [&](const WatchedReply& w) {
    return w.requestDevice == p.identity.device && w.requestInode == p.identity.inode;
  });
  recordChanged_ = recordChanged_ || record_.watched.size() != before;
  for (const Part& part : reply.parts) {
    WatchedReply watched;
    watched.number = part.number;
    watched.device = part.identity.device;
    watched.inode = part.identity.inode;
    watched.size = part.bytes.size();
    watched.digest = ReplyDigest(part.bytes);
    watched.named = RobotNow().seconds;
    watched.request = p.name;
    watched.requestDevice = p.identity.device;
    watched.requestInode = p.identity.inode;
    lines += FormatWatchedReply(watched);
    WatchReply(record_, std::move(watched));
  }
  if (int error = RobotAppendLockRecord(lock_, lines); error != 0) {
    reply.watchFailure = "cannot keep it in the lock file's record, so a later run cannot see "
                         "whether another program wrote over it: " + RobotErrorText(error);
  }
}

void ReplyWriter::WatchAll() {
  for (Reply& reply : replies_) {
    if (reply.failure.empty()) Watch(reply);
  }
  // The record's lines on disk before the first mark can be.
  if (Flush("the lock file's record")) return;
  for (Reply& reply : replies_) {
    if (reply.failure.empty() && reply.watchFailure.empty()) {
      reply.watchFailure = "cannot keep it in the lock file's record, so a later run cannot see "
                           "whether another program wrote over it: " + flushFailure_;
    }
  }
  flushFailure_.clear();  // the names stand: the marks still go
}

void ReplyWriter::Mark(size_t index) {
  Reply& reply = replies_[index];
  const PendingReply& p = reply.pending;
  int error = RobotMarkMessage(p.path, p.identity, kAttributeOffset, p.attribute,
                               p.attribute | kReceived);
  if (error != 0) {
    reply.markFailure = "cannot be marked Received: " + RobotErrorText(error);
    return;
  }
  reply.marked = true;
  unflushedMarks_.push_back(index);
}

void ReplyWriter::TakeToDisk() {
  // Every part written, the serials they carry saved, all of it on disk before any name.
  for (Reply& reply : replies_) WriteParts(reply);
  if (!SaveSerial()) return;
  if (!Flush("the reply")) return FailAll(flushFailure_);
  if (!TakeBusyFile()) return;
  // The group's replies named, their names flushed, the record kept, and only then their
  // requests marked: a crash in between doubles this group's replies at most.
  NameAll();
  WatchAll();
  for (size_t i = 0; i < replies_.size(); ++i) {
    if (replies_[i].failure.empty()) Mark(i);
  }
  if (!unflushedMarks_.empty()) Flush("the mark");
}

std::string ReplyWriter::Written(const Reply& reply) const {
  std::string written;
  for (const Part& part : reply.parts) {
    if (!part.named) continue;
    written += ' ';
    written += std::to_string(part.number);
    written += ".msg";
  }
  for (uint32_t lost : reply.lost) {
    written += " (";
    written += std::to_string(lost);
    written += ".msg was written over by another program)";
  }
  return written;
}

void ReplyWriter::ReportReply(const Reply& reply) {
  const PendingReply& p = reply.pending;
  std::string written = Written(reply);
  bool named = false;
  for (const Part& part : reply.parts) {
    counts_.replies += part.named ? 1 : 0;
    named = named || part.named;
  }
  if (reply.marked && reply.markFailure.empty() && !reply.watchFailure.empty()) {
    ++counts_.failures;
    Log(p.who + ": answered and marked, but " + reply.watchFailure + " (written:" + written + ")");
  } else if (reply.marked && reply.markFailure.empty()) {
    ++counts_.answered;
    Log(p.who + ": " + p.summary + written);
  } else if (reply.marked) {
    ++counts_.failures;
    Log(p.who + ": answered and marked, but the mark may be lost and the request answered again: " +
        reply.markFailure + " (written:" + written + ")");
  } else if (named) {
    ++counts_.failures;
    std::string why = reply.failure.empty() ? reply.markFailure : reply.failure;
    Log(p.who + ": " + p.lost + "answered but not marked, answered again next run: " + why +
        " (written:" + written + ")");
  } else {
    ++counts_.failures;
    Log(p.who + ": " + p.lost + "not answered, tried again next run: " + reply.failure);
  }
  if (named && p.helpTo) {
    record_.helpSent[*p.helpTo] = RobotNow().seconds;
    recordChanged_ = true;
  }
  if (named) {
    // For the loop guard and the day's limit of the runs that follow.
    AnsweredRequest answer = p.answer;
    answer.when = RobotNow().seconds;
    answer.replies = 0;
    for (const Part& part : reply.parts) answer.replies += part.named ? 1 : 0;
    RecordAnswer(record_, answer);
    ForgetFailure(record_, p.identity.device, p.identity.inode);
    recordChanged_ = true;
  }
}

void ReplyWriter::Report() {
  for (const Entry& entry : queue_) {
    if (entry.note.empty()) {
      ReportReply(replies_[entry.reply]);
    } else {
      Log(entry.note);
    }
  }
}

void ReplyWriter::Close() {
  if (!replies_.empty()) TakeToDisk();
  groupLimit_ = std::min(groupLimit_ * 2, kGroupSize);
  ReleaseBusyFile();
  Report();
  replies_.clear();
  queue_.clear();
  bytes_ = 0;
  flushFailure_.clear();
}

int ReplyWriter::SaveRecord() {
  if (!recordChanged_) return 0;
  int error = RobotWriteLockRecord(lock_, FormatRobotRecord(record_, RobotNow().seconds));
  if (error == 0) recordChanged_ = false;
  return error;
}
