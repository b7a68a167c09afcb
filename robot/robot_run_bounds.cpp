// RobotRun: what bounds what the robot sends and what it remembers between runs: the run's and
// the day's limits, the loop guard for any answer, requests that fail run after run, files too
// short to be a message, and origins whose INTL kludge and header disagree.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "robot/reply_part.h"
#include "robot/robot_run.h"

namespace {

std::string Replies(size_t n) { return std::to_string(n) + (n == 1 ? " reply" : " replies"); }

}  // namespace

bool RobotRun::HeldBack(const Message& m) {
  const FileIdentity& id = m.file.identity;
  bool lost = IsLostAnswer(m);
  if (bounds_.RunRoom() == 0) {
    // Left as it is: a later run answers it. The last group goes to disk first, so that the
    // lines of the messages that wait are logged as they come, not kept behind it.
    CloseGroup();
    Note(m.who + ": waits for the next run: this run wrote " + Replies(settings_.runLimit) +
         ", the most RUNLIMIT lets one run write");
    ++waiting_;
    return true;
  }
  if (const FailedRequest* f = FailureOf(record_, id.device, id.inode);
      f != nullptr && f->runs >= kMostFailedRuns && !lost) {
    ForgetFailure(record_, id.device, id.inode);
    writer_.RecordChanged();
    MarkOnly(m, "it failed the same way in " + std::to_string(f->runs) +
                    " runs in a row (the log lines of those runs say why); answer it by hand");
    failed_ = true;  // the operator should see it once
    return true;
  }
  if (lost) return false;  // answered once already: sent again whatever the limits
  if (bounds_.DayRoom(m.origin) == 0) {
    MarkOnly(m, "this address was sent " + Replies(settings_.dayLimit) +
                    " in the last day, the most DAYLIMIT allows; it may ask again tomorrow");
    return true;
  }
  if (m.asked != 0 && bounds_.EchoOfAnAnswer(m.origin, m.asked, id.device, id.inode)) {
    MarkOnly(m, "its request lines are those of an answer this address was sent less than a "
                "day ago: an echo of it, which would loop");
    return true;
  }
  return false;
}

size_t RobotRun::PartsFor(const Message& m, const std::string& body) {
  size_t room = PartTextRoom(Fields(m), settings_.replySize);
  size_t needed = SplitIntoParts(body, room, settings_.replyParts).size();
  size_t most = std::min(needed, bounds_.RunRoom());
  if (most < needed && bounds_.RunRoom() < settings_.runLimit) {
    // Whole in a later run rather than cut now.
    Note(m.who + ": waits for the next run: its " + Replies(needed) + " would take this run "
         "past RUNLIMIT (" + Replies(settings_.runLimit) + ")");
    ++waiting_;
    return 0;
  }
  std::string limit = most < needed ? "RUNLIMIT" : "";
  if (!IsLostAnswer(m) && bounds_.DayRoom(m.origin) < most) {
    most = bounds_.DayRoom(m.origin);
    limit = "DAYLIMIT";
  }
  if (most < needed) {
    Note(m.who + ": its answer is cut to " + Replies(most) + " (of " + std::to_string(needed) +
         "): " + limit + " allows no more");
  }
  return most;
}

bool RobotRun::ShortAndLogged(const std::string& name, const std::string& flaw) {
  if (flaw != kShorterThanHeader) return false;
  if (shortSeen_.size() < kMaxShortFiles) shortSeen_.insert(name);
  return record_.shortFiles.count(name) != 0;
}

void RobotRun::CompareIntl(const Message& m) {
  // The reply goes where INTL says; a header that says otherwise may mean a forged INTL.
  const Kludges& k = m.kludges;
  const MessageHeader& h = m.header;
  if (!k.intlOrig || !k.intlDest) return;
  bool orig = k.intlOrig->net != h.origNet || k.intlOrig->node != h.origNode;
  bool dest = k.intlDest->net != h.destNet || k.intlDest->node != h.destNode;
  if (!orig && !dest) return;
  auto netNode = [](uint16_t net, uint16_t node) {
    return std::to_string(net) + "/" + std::to_string(node);
  };
  std::string what = orig ? "from " + netNode(h.origNet, h.origNode) : "";
  if (dest) what += (orig ? " to " : "to ") + netNode(h.destNet, h.destNode);
  Note(m.who + ": its INTL kludge (" + FormatFtnAddress(*k.intlOrig) + " to " +
       FormatFtnAddress(*k.intlDest) + ") disagrees with its header, which says " + what +
       "; a reply goes where INTL says");
}

void RobotRun::RecordFailures() {
  // A failure counts only in a run that answered another request: one of quorin or of the
  // system, which fails every request, never marks any.
  int64_t now = RobotNow().seconds;
  if (writer_.counts().answered > 0) {
    for (const auto& [id, why] : failedNow_) RecordFailure(record_, id.device, id.inode, why, now);
    if (!failedNow_.empty()) writer_.RecordChanged();
  }
  failedNow_.clear();
  // A complete scan saw every short file there is; the names of the others are forgotten.
  bool complete = stopSignal_ == 0 && RobotStopAsked() == 0 && !more_;
  std::set<std::string> kept = shortSeen_;
  if (!complete) kept.insert(record_.shortFiles.begin(), record_.shortFiles.end());
  while (kept.size() > kMaxShortFiles) kept.erase(std::prev(kept.end()));
  if (kept != record_.shortFiles) {
    record_.shortFiles = std::move(kept);
    writer_.RecordChanged();
  }
}
