// ReplyWriter: the replies of a group of answered requests, taken to disk in the order that
// never loses a request: every part written under a temporary name and the MSGID serials they
// carry saved, all flushed; then the group's parts named, checked to be still its own files,
// the folder flushed once for all their names, the parts added to the record for the next runs
// to check again (a tosser may still write over one) and the record flushed, and only then the
// group's requests marked Received and the marks flushed. A crash doubles at most the replies
// of the one group between its names and its marks. The log lines of the group keep the
// messages' order in a queue of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "robot/robot_host.h"
#include "robot/robot_record.h"

// A group is closed at this many replies, bytes of replies or milliseconds of work, so that a
// crash costs little (it can send one group's replies twice) and a run killed at any moment has
// made progress. A run's first group is of one reply, and each next one twice as large, up to
// kGroupSize: a run killed soon after its first answer has made progress too.
inline constexpr size_t kGroupSize = 32;
inline constexpr size_t kGroupBytes = 8 * 1024 * 1024;
inline constexpr int64_t kGroupMilliseconds = 3000;
// How long one run waits, in all, for the tosser's busy file to go, and how often it looks.
inline constexpr int64_t kBusyWaitMilliseconds = 120 * 1000;
inline constexpr int kBusyLookMilliseconds = 100;
// Times a reply that another program overwrote after it was named is written again.
inline constexpr int kMostWritings = 3;

// An answered request whose reply waits for its group.
struct PendingReply {
  std::string path;      // the request
  std::string name;      // its name in the folder, "2.msg"
  std::string who;       // "2.msg: Ann User at 2:5020/1"
  std::string summary;   // "1 request, reply"
  std::string lost;      // when it answers again: "reply 3.msg was written over ...; "
  FileIdentity identity;
  uint16_t attribute = 0;
  std::vector<std::string> parts;          // each a whole *.msg file
  std::optional<FtnAddress> helpTo;        // the origin, when the reply is the help text
  AnsweredRequest answer;                  // recorded once a part is named (replies counted then)
};

struct WriterCounts {
  long answered = 0;
  long replies = 0;
  long failures = 0;
};

class ReplyWriter {
 public:
  // folder ends with "/"; busyFile is TOSSERLOCK's path, empty for none; replyMode the mode of
  // the replies; record is the lock file's, saved through lock.
  ReplyWriter(const std::string& folder, const std::string& busyFile, unsigned replyMode,
              RobotLock& lock, RobotRecord& record);
  ~ReplyWriter();
  ReplyWriter(const ReplyWriter&) = delete;
  ReplyWriter& operator=(const ReplyWriter&) = delete;

  // Replies take the first free number from `first` on; where every number up to the highest
  // is taken, the first free one above `floor` (the tosser's high-water mark).
  void SetNumbers(uint32_t first, uint32_t floor);
  void Add(PendingReply reply);
  // A log line that keeps its place behind the replies before it.
  void Note(const std::string& line);
  // Whether the group is full or has been open long enough.
  bool Due() const;
  // Takes the group's replies to disk and logs what was done with each request.
  void Close();
  // Saves the record (the help texts sent) when it changed since it was last saved.
  int SaveRecord();
  // The record was changed by another (the replies no longer watched).
  void RecordChanged() { recordChanged_ = true; }

  const WriterCounts& counts() const { return counts_; }
  // Whether the run's wait for the tosser's busy file ran out: no reply is named in this run.
  bool GaveUpOnTheBusyFile() const { return busyGaveUp_; }

 private:
  struct Part {
    std::string bytes;
    std::string temp;       // its temporary name while it has one
    FileIdentity identity;  // of the file written
    uint32_t number = 0;    // 0 until it is named and still its own
    bool named = false;
  };
  struct Reply {
    PendingReply pending;
    std::vector<Part> parts;
    std::vector<uint32_t> lost;  // numbers another program wrote over
    std::string failure;         // why it is not answered (or, with parts named, not marked)
    std::string markFailure;     // answered, but why it is not marked
    std::string watchFailure;    // why the next runs cannot check its parts
    bool marked = false;
  };
  struct Entry {
    std::string note;   // a log line, or
    size_t reply = 0;   // the index of a reply in replies_
  };

  void WriteParts(Reply& reply);
  bool SaveSerial();
  void NameParts(Reply& reply);
  void CheckParts(Reply& reply);
  bool Flush(const std::string& what);
  static bool Whole(const Reply& reply);
  void NameAll();
  void Watch(Reply& reply);
  void WatchAll();
  void Mark(size_t index);
  void TakeToDisk();
  void Report();
  void ReportReply(const Reply& reply);
  bool TakeBusyFile();
  void ReleaseBusyFile();
  void Fail(Reply& reply, const std::string& why);
  void FailAll(const std::string& why);
  std::string Written(const Reply& reply) const;
  void Log(const std::string& line) const;

  std::string folder_;
  std::string busyFile_;
  bool holdsBusyFile_ = false;
  int64_t busyWaited_ = 0;  // how long this run has waited for the busy file so far
  bool busyGaveUp_ = false;
  unsigned replyMode_;
  RobotLock& lock_;
  RobotRecord& record_;
  bool recordChanged_ = false;
  uint32_t next_ = 2;
  uint32_t floor_ = 1;
  NamingWay way_ = NamingWay::kLink;
  bool toldWay_ = false;
  size_t tempCount_ = 0;
  std::vector<Reply> replies_;
  std::vector<Entry> queue_;
  size_t bytes_ = 0;
  int64_t openedAt_ = 0;
  size_t groupLimit_ = 1;
  std::vector<size_t> unflushedMarks_;  // replies marked since the last flush
  std::string flushFailure_;            // why the last flush failed, empty when none did
  WriterCounts counts_;
};
