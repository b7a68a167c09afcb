// RobotRun: one scan of the netmail folder: the lock, the messages in order, and for each one
// reading it, deciding, and answering it with quorin; ReplyWriter takes the replies to disk.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "companion/control_file_watch.h"
#include "robot/answer_bounds.h"
#include "robot/mail_folder.h"
#include "robot/reply_part.h"
#include "robot/reply_writer.h"
#include "robot/request_line.h"
#include "robot/robot_host.h"
#include "robot/robot_record.h"
#include "robot/robot_settings.h"
#include "robot/stored_message.h"

// The most messages from one origin answered in one run.
inline constexpr int kMaxPerOrigin = 10;
// How long one run of quorin may take.
inline constexpr int kQuorinSeconds = 30;
// Messages listed per pass over the folder.
inline constexpr size_t kBatchSize = 32768;

class RobotRun {
 public:
  // replyMode: the mode of the replies it writes; control: quorin's control file, looked at
  // before the run checked it.
  RobotRun(const RobotSettings& settings, const std::string& quorin, unsigned replyMode,
           ControlFileWatch& control);
  ~RobotRun();
  RobotRun(const RobotRun&) = delete;
  RobotRun& operator=(const RobotRun&) = delete;

  // Waits for the folder's lock and prepares the run; false (logged) when it cannot.
  bool Open();
  // The next messages in increasing number, up to the highest there was at the first pass;
  // false when none is left or the folder cannot be listed (then failed() is set).
  bool NextBatch(std::vector<MessageEntry>* batch);
  // Reads one message of a batch (a new request by its header), decides and answers it.
  void Handle(const MessageEntry& entry);
  // The run ends early, at a message boundary, because of this signal.
  void Stop(int signal);
  // Takes what is pending to disk, logs the summary and releases the lock.
  void Close();

  bool failed() const { return failed_; }

 private:
  // A message being handled, from its bytes to its requests.
  struct Message {
    std::string label;  // "2.msg"
    std::string path;
    std::string who;    // "2.msg: Ann User at 2:5020/1"
    uint32_t number = 0;
    FileRead file;
    MessageHeader header;
    Kludges kludges;
    std::string_view text;  // in file.bytes
    FtnAddress origin;
    std::string robotName;  // the name it was written to
    RequestList requests;
    uint64_t asked = 0;     // EchoDigest of the requests
  };

  void Log(const std::string& line) const;
  void Note(const std::string& line);
  void RemoveLeftovers();
  bool IsForTheRobot(const MessageHeader& h) const;
  bool Examine(const MessageEntry& entry);
  void ReadHighWaterMark(const std::string& name);
  void Skip(const std::string& name, const std::string& why, int error = 0);
  // Whether the examination found the message flawed: then it is skipped (logged once when it
  // is too short, which the record remembers).
  bool SkippedForAFlawFound(const std::string& label);
  bool Read(const MessageEntry& entry, Message& m);
  bool Decide(Message& m);
  bool IsLoop(const Message& m);
  void Answer(const Message& m);
  // Takes the group of replies to disk and forgets the names of its requests.
  void CloseGroup();
  void RecheckWatchedReplies();
  // The Received marks taken back to disk; those that cannot be wait for the next run.
  void FlushMarksTakenBack(const std::deque<WatchedReply>& lost);
  // What became of the request of a reply written over: gone (nothing to answer again), its
  // mark taken back (answered again; watched until then), or the mark still on (tried again).
  enum class TakeBack { kGone, kTakenBack, kFailed };
  TakeBack TakeBackMark(const WatchedReply& lost);
  void MarkOnly(const Message& m, const std::string& why);
  void Fail(const std::string& who, const std::string& why);
  bool RepliesToRobot(const std::string& reply) const;
  // Runs quorin for the request into a new answer file (one that a process of an earlier run
  // may still hold is never this one) and takes its answer.
  bool RunQuorin(const RequestLine& request, size_t room, std::string* answer, std::string* why);
  // The reply's text: each request's answer after its quoted line, or the help for none.
  bool Compose(const Message& m, std::string* text, std::string* why);
  // Compose, or why not logged: a failure (tried again next run) or a control file that is not
  // the one checked (the request waits, unmarked).
  bool ComposeOrLeave(const Message& m, const std::string& prefix, std::string* body);
  std::vector<std::string> ReplyFiles(const Message& m, const std::string& body, size_t parts);
  // What bounds what it sends (robot_run_bounds.cpp): whether the message waits or is marked
  // rather than answered; the parts its reply may have (0: it waits for the next run).
  bool HeldBack(const Message& m);
  size_t PartsFor(const Message& m, const std::string& body);
  bool IsLostAnswer(const Message& m) const { return lostReplies_.count(m.file.identity) != 0; }
  // A file too short for a header, logged by the first run that finds it.
  bool ShortAndLogged(const std::string& name, const std::string& flaw);
  void CompareIntl(const Message& m);
  // The failures of this run go into the record; the short files seen replace those recorded.
  void RecordFailures();
  ReplyFields Fields(const Message& m);
  uint32_t NextSerial();

  const RobotSettings& settings_;
  std::string quorin_;
  std::string folder_;   // MAILPATH with its "/"
  std::string private_;  // quorin's destinations live here
  ControlFileWatch& control_;
  bool controlUnsure_ = false;  // the last answer was given from a control file not trusted
  RobotLock lock_;
  RobotRecord record_;
  ReplyWriter writer_;
  bool opened_ = false;
  bool stoppedWaiting_ = false;  // a stop signal ended the wait for the lock
  bool failed_ = false;
  bool marked_ = false;  // a mark of a message not answered waits for the flush at the end
  bool firstPass_ = true;
  bool more_ = true;
  int stopSignal_ = 0;
  std::optional<MessageEntry> after_;
  uint32_t ceiling_ = UINT32_MAX;
  uint32_t highWater_ = 0;
  std::map<FtnAddress, int> answeredFrom_;
  AnswerBounds bounds_;
  std::set<std::string> shortSeen_;  // too-short files found in this run
  std::vector<std::pair<FileIdentity, uint64_t>> failedNow_;  // requests and RequestDigest(why)
  std::set<FtnAddress> helpGiven_;  // origins sent the help text in this run
  // Requests whose reply another program wrote over, answered again: what their log line says.
  std::map<FileIdentity, std::string> lostReplies_;
  std::set<FileIdentity> heldBack_;  // such requests whose taken-back mark is not on disk
  std::map<FileIdentity, std::string> names_;  // each file's first name in this group
  std::set<std::string> skippedNames_;
  // Why a file the folder pass found wrong is skipped; logged when its turn comes.
  std::map<std::string, std::string> flawOf_;
  std::map<std::string, int> flawError_;
  long scanned_ = 0, skipped_ = 0, waiting_ = 0, failures_ = 0;
  long waitingForTheTosser_ = 0;  // not answered once the busy file's wait ran out
};
