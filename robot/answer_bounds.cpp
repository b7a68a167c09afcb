// AnswerBounds: the run's and the day's room for replies, and the loop guard's memory.
#include "robot/answer_bounds.h"

#include "robot/request_line.h"

void AnswerBounds::Start(const RobotRecord& record, int64_t now) {
  for (const AnsweredRequest& a : record.answered) {
    // A clock set back keeps them too.
    if (now - a.when >= kHelpInterval) continue;
    dayReplies_[a.origin] += a.replies;
    if (a.asked != 0) asked_[{a.origin, a.asked}] = File{a.device, a.inode};
  }
}

size_t AnswerBounds::RunRoom() const {
  return runReplies_ < settings_.runLimit ? settings_.runLimit - runReplies_ : 0;
}

size_t AnswerBounds::DayRoom(const FtnAddress& origin) const {
  auto found = dayReplies_.find(origin);
  size_t got = found == dayReplies_.end() ? 0 : found->second;
  return got < settings_.dayLimit ? settings_.dayLimit - got : 0;
}

bool AnswerBounds::EchoOfAnAnswer(const FtnAddress& origin, uint64_t asked, uint64_t device,
                               uint64_t inode) const {
  auto found = asked_.find({origin, asked});
  // The same file again is that request tried again (its mark was lost), not an echo.
  return found != asked_.end() && !(found->second.device == device && found->second.inode == inode);
}

void AnswerBounds::Added(const FtnAddress& origin, uint64_t asked, uint64_t device,
                         uint64_t inode, size_t replies) {
  runReplies_ += replies;
  dayReplies_[origin] += replies;
  if (asked != 0) asked_[{origin, asked}] = File{device, inode};
}

uint64_t EchoDigest(const RequestList& requests) {
  if (requests.requests.empty()) return 0;
  std::string lines;
  for (const RequestLine& r : requests.requests) lines += AnsweredLine(r) + "\r";
  uint64_t digest = RequestDigest(lines);
  return digest != 0 ? digest : 1;
}
