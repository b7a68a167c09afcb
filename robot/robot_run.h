// RobotRun: one scan of the netmail folder: the lock, the messages in order, and for each one
// reading it, deciding, answering with quorin, writing the reply and marking the request.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "robot/mail_folder.h"
#include "robot/request_line.h"
#include "robot/robot_host.h"
#include "robot/robot_settings.h"
#include "robot/stored_message.h"

// The most messages from one origin answered in one run.
inline constexpr int kMaxPerOrigin = 10;
// How long one run of quorin may take.
inline constexpr int kQuorinSeconds = 30;
// Messages listed per pass over the folder.
inline constexpr size_t kBatchSize = 4096;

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
  // Reads one message and, when it is a new request, answers and marks it.
  void Handle(const MessageEntry& entry);
  // Logs the summary and releases the lock.
  void Close();

  bool failed() const { return failed_; }

 private:
  void Log(const std::string& line) const;
  void MarkOnly(const std::string& path, const std::string& label, const FileIdentity& identity,
                uint16_t attribute, const std::string& why);
  bool RepliesToRobot(const std::string& reply) const;
  bool RunQuorin(const std::vector<std::string>& args, size_t room, std::string* answer,
                 std::string* why);
  bool Compose(const RequestList& requests, std::string* text, std::string* why);
  uint32_t NextSerial();
  void ReadHighWaterMark(const std::string& name);

  const RobotSettings& settings_;
  std::string quorin_;
  std::string folder_;   // MAILPATH with its "/"
  std::string private_;  // quorin's destination lives here
  std::string dest_;
  std::string tempName_;
  RobotLock lock_;
  bool opened_ = false;
  bool failed_ = false;
  bool firstPass_ = true;
  std::optional<MessageEntry> after_;
  uint32_t ceiling_ = UINT32_MAX;
  uint32_t nextNumber_ = 1;
  uint32_t highWater_ = 0;
  uint32_t serial_ = 0;
  std::map<FtnAddress, int> answeredFrom_;
  long scanned_ = 0, answered_ = 0, replies_ = 0, skipped_ = 0, waiting_ = 0, failures_ = 0;
};
