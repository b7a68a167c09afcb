// The record the robot keeps in its lock file between runs: the last MSGID serial it used, when
// each origin last got the help text (an auto-responder's answers would loop otherwise), the
// replies it named recently, which the next runs check for a tosser that wrote over them, what
// each origin was sent in the last day (the echo guard and the day's limit), the requests
// that failed in earlier runs, and the too-short files already logged.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "robot/stored_message.h"

// An origin gets the help text for a message without a request line once in this time.
inline constexpr int64_t kHelpInterval = 24 * 60 * 60;
// The most origins remembered; the oldest are forgotten first.
inline constexpr size_t kMaxHelpOrigins = 10000;
// A reply is checked again by every run until one finds it intact this long after it was
// named: a tosser's stat of a free number, which it may open long after, is seconds old.
inline constexpr int64_t kReplyWatchSeconds = 120;
// The most replies watched; the oldest are forgotten first, so that the record stays small.
inline constexpr size_t kMaxWatchedReplies = 4096;

// A reply as it was named: the file, its bytes, and the request it answered.
struct WatchedReply {
  uint32_t number = 0;   // N of N.msg
  uint64_t device = 0, inode = 0;
  uint64_t size = 0;
  uint64_t digest = 0;   // ReplyDigest of its bytes
  int64_t named = 0;     // seconds since the epoch
  std::string request;   // the request's name, "2.msg"
  uint64_t requestDevice = 0, requestInode = 0;
  bool operator==(const WatchedReply&) const = default;
};

// A request answered: whom, when, with how many reply messages, and what it asked.
struct AnsweredRequest {
  FtnAddress origin;
  int64_t when = 0;        // seconds since the epoch
  uint32_t replies = 0;    // reply messages written
  uint64_t asked = 0;      // EchoDigest of the reply's text: what an echo of it would ask
  uint64_t device = 0, inode = 0;  // the request's file
  bool operator==(const AnsweredRequest&) const = default;
};
// Answers remembered for a day; the oldest are forgotten first beyond this many (the record,
// read up to 1 MiB, keeps room for the watched replies).
inline constexpr size_t kMaxAnsweredRequests = 3000;

// A request that could not be answered: the same failure in this many runs marks it.
struct FailedRequest {
  uint64_t device = 0, inode = 0;
  uint64_t why = 0;        // RequestDigest of the reason
  uint32_t runs = 0;       // runs in a row it failed for that reason
  int64_t when = 0;        // the last of them
  bool operator==(const FailedRequest&) const = default;
};
inline constexpr uint32_t kMostFailedRuns = 3;
inline constexpr size_t kMaxFailedRequests = 200;
// Files too short for a message header, logged once: their names, while they stay so.
inline constexpr size_t kMaxShortFiles = 200;

struct RobotRecord {
  uint32_t serial = 0;                      // the last serial of a MSGID written
  std::map<FtnAddress, int64_t> helpSent;   // seconds since the epoch
  std::deque<WatchedReply> watched;         // in the order they were named
  std::deque<AnsweredRequest> answered;     // in the order they were answered
  std::deque<FailedRequest> failed;
  std::set<std::string> shortFiles;         // "7.msg"
};

// A digest of a text (FNV-1a, 64 bits): of a message's request lines, or of a failure.
uint64_t RequestDigest(std::string_view text);
// Adds an answer, forgetting the oldest beyond kMaxAnsweredRequests.
void RecordAnswer(RobotRecord& record, const AnsweredRequest& answer);
// One more run in which the request failed for that reason (a new reason starts again at 1);
// returns the runs counted.
uint32_t RecordFailure(RobotRecord& record, uint64_t device, uint64_t inode, uint64_t why, int64_t now);
// The runs in a row the request failed for its last reason, 0 when none is noted.
const FailedRequest* FailureOf(const RobotRecord& record, uint64_t device, uint64_t inode);
// Forgets the failures of a request (answered, or marked).
void ForgetFailure(RobotRecord& record, uint64_t device, uint64_t inode);

// Reads a record; what cannot be read is left out (the first line alone is an older record).
RobotRecord ReadRobotRecord(std::string_view text);
// The record's text: the serial as eight hex digits on the first line, whose length never
// changes, then one line per origin helped within kHelpInterval before now, then one line per
// watched reply (at most kMaxWatchedReplies, the newest), then the answers of the last
// kHelpInterval, the failures and the short files, each bounded.
std::string FormatRobotRecord(const RobotRecord& record, int64_t now);
// A watched reply's line: added to the record's end as soon as the reply is named and checked.
std::string FormatWatchedReply(const WatchedReply& reply);
// Adds a reply to the record, forgetting the oldest beyond kMaxWatchedReplies.
void WatchReply(RobotRecord& record, WatchedReply reply);
// Whether origin got the help text within kHelpInterval before now.
bool HelpSentRecently(const RobotRecord& record, const FtnAddress& origin, int64_t now);

// A digest of a stored message's bytes but its attribute word, which the tosser changes when it
// exports the reply (Sent) and which is all it may change.
uint64_t ReplyDigest(std::string_view bytes);
// Whether the file found at a watched reply's number is still that reply (its attribute word
// aside): the same file, of the same size and digest.
bool IsTheWatchedReply(const WatchedReply& reply, uint64_t device, uint64_t inode,
                       std::string_view bytes);
// Whether a file found in a watched reply's place, last written at `modified` (seconds since the
// epoch), was written there within reach of a tosser's stale stat: then the reply was lost.
// One written later is a new message that took the number after the reply was exported and
// killed; the reply was done.
bool WrittenOverInTheRace(const WatchedReply& reply, int64_t modified);
// Whether an intact reply is still to be checked by the runs that follow.
bool KeepWatching(const WatchedReply& reply, int64_t now);
