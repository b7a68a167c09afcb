// AnswerBounds: what the robot may still send, so that forged origins and echo services cannot
// turn it into an amplifier or a loop: the reply messages of one run, those one origin got in
// the last day, and the echo of an answer: a message from the origin whose request lines are
// those of an answer it was sent within a day (a service that sends mail back unquoted). Built
// from the lock file's record at the start of a run and kept up to date as replies are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "robot/robot_record.h"
#include "robot/robot_settings.h"

class AnswerBounds {
 public:
  AnswerBounds(const RobotSettings& settings) : settings_(settings) {}
  // The answers of the record within a day before now.
  void Start(const RobotRecord& record, int64_t now);

  // Reply messages this run may still write.
  size_t RunRoom() const;
  // Reply messages the origin may still get today.
  size_t DayRoom(const FtnAddress& origin) const;
  // Whether the origin was sent, within a day, an answer whose request lines (EchoDigest) are
  // these, by a reply to a file other than this request (device, inode): an echo of it.
  bool EchoOfAnAnswer(const FtnAddress& origin, uint64_t asked, uint64_t device,
                   uint64_t inode) const;
  // A reply of `replies` messages was added for the origin; echo is EchoDigest of its text.
  void Added(const FtnAddress& origin, uint64_t asked, uint64_t device, uint64_t inode,
             size_t replies);

 private:
  struct File {
    uint64_t device = 0, inode = 0;
  };
  const RobotSettings& settings_;
  size_t runReplies_ = 0;
  std::map<FtnAddress, size_t> dayReplies_;
  std::map<std::pair<FtnAddress, uint64_t>, File> asked_;
};

// The digest of request lines as they are answered, one per line; 0 for none.
struct RequestList;
uint64_t EchoDigest(const RequestList& requests);
