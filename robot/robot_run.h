// RobotRun: one scan of the netmail folder: the lock, the messages in order, and for each one
// reading it, deciding, answering with quorin, writing the reply and marking the request.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "robot/mail_folder.h"
#include "robot/request_line.h"
#include "robot/robot_host.h"
#include "robot/robot_settings.h"
#include "robot/stored_message.h"

// The most messages from one origin answered in one run.
inline constexpr int kMaxPerOrigin = 10;
// How long one run of quorin may take (a test build waits less).
#if defined(QUORIN_ROBOT_QUORIN_SECONDS)
inline constexpr int kQuorinSeconds = QUORIN_ROBOT_QUORIN_SECONDS;
#else
inline constexpr int kQuorinSeconds = 30;
#endif
// Messages listed per pass over the folder.
inline constexpr size_t kBatchSize = 32768;
// Replies written and flushed to disk together, then their requests marked and flushed:
// three flushes per group instead of three per request.
inline constexpr size_t kGroupSize = 256;
inline constexpr size_t kGroupBytes = 8 * 1024 * 1024;

class RobotRun {
 public:
  RobotRun(const RobotSettings& settings, const std::string& quorin);
  ~RobotRun();
  RobotRun(const RobotRun&) = delete;
  RobotRun& operator=(const RobotRun&) = delete;

  // Waits for the folder's lock and prepares the run; false (logged) when it cannot.
  bool Open();
  // The next messages in increasing number, up to the highest there was at the first pass;
  // false when none is left or the folder cannot be listed (then failed() is set).
  bool NextBatch(std::vector<MessageEntry>* batch);
  // Reads one message of a batch (a new request by its header) and answers and marks it.
  void Handle(const MessageEntry& entry);
  // Writes the replies of the pending group, then marks their requests.
  void Flush();
  // Flushes what is pending, logs the summary and releases the lock.
  void Close();

  bool failed() const { return failed_; }

 private:
  void Log(const std::string& line) const;
  void Note(const std::string& line);
  bool IsNewRequest(const MessageHeader& h) const;
  // The header of a listed message: whether it goes into the batch. Malformed files are
  // logged here, once.
  bool Examine(const MessageEntry& entry);
  void Skip(const std::string& name, const std::string& why);
  void MarkOnly(const std::string& path, const std::string& label, const FileIdentity& identity,
                uint16_t attribute, const std::string& why);
  bool RepliesToRobot(const std::string& reply) const;
  bool RunQuorin(const std::vector<std::string>& args, size_t room, std::string* answer,
                 std::string* why);
  // The reply's text: each request's answer after its quoted line, or the help for none.
  bool Compose(const RequestList& requests, const std::string& name, std::string* text,
               std::string* why);
  uint32_t NextSerial();
  void ReadHighWaterMark(const std::string& name);

  // An answered request whose reply waits for the group to be written.
  struct PendingReply {
    std::string path;
    std::string who;
    std::string summary;
    FileIdentity identity;
    uint16_t attribute = 0;
    std::vector<std::string> parts;  // each a whole *.msg file
    std::vector<std::string> temps;
    std::string written;             // " 15.msg 16.msg"
    std::string failure;
    std::string logOnly;  // not a reply: a log line that keeps its place
  };
  void FailPending(PendingReply& reply, const std::string& why);

  const RobotSettings& settings_;
  std::vector<PendingReply> pending_;
  size_t pendingBytes_ = 0;
  size_t tempCount_ = 0;
  bool marked_ = false;  // a mark waits for the flush at the end
  std::string quorin_;
  std::string folder_;   // MAILPATH with its "/"
  std::string private_;  // quorin's destination lives here
  std::string dest_;
  std::string tempBase_;
  RobotLock lock_;
  bool opened_ = false;
  bool failed_ = false;
  bool firstPass_ = true;
  bool more_ = true;
  std::optional<MessageEntry> after_;
  uint32_t ceiling_ = UINT32_MAX;
  uint32_t nextNumber_ = 1;
  uint32_t highWater_ = 0;
  uint32_t serial_ = 0;
  std::map<FtnAddress, int> answeredFrom_;
  std::set<std::string> skippedNames_;
  // Why a file the folder pass found wrong is skipped; logged when its turn comes.
  std::map<std::string, std::string> flawOf_;
  long scanned_ = 0, answered_ = 0, replies_ = 0, skipped_ = 0, waiting_ = 0, failures_ = 0;
};
