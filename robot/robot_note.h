// The note the robot keeps in its lock file between runs: the last MSGID serial it used, when
// each origin last got the help text (an auto-responder's answers would loop otherwise), and
// the replies it named recently, which the next runs check for a tosser that wrote over them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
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
// The most replies watched; the oldest are forgotten first, so that the note stays small.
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

struct RobotNote {
  uint32_t serial = 0;                      // the last serial of a MSGID written
  std::map<FtnAddress, int64_t> helpSent;   // seconds since the epoch
  std::deque<WatchedReply> watched;         // in the order they were named
};

// Reads a note; what cannot be read is left out (the first line alone is an older note).
RobotNote ReadRobotNote(std::string_view text);
// The note's text: the serial as eight hex digits on the first line, whose length never
// changes, then one line per origin helped within kHelpInterval before now, then one line per
// watched reply (at most kMaxWatchedReplies, the newest).
std::string FormatRobotNote(const RobotNote& note, int64_t now);
// A watched reply's line: added to the note's end as soon as the reply is named and checked.
std::string FormatWatchedReply(const WatchedReply& reply);
// Adds a reply to the note, forgetting the oldest beyond kMaxWatchedReplies.
void WatchReply(RobotNote& note, WatchedReply reply);
// Whether origin got the help text within kHelpInterval before now.
bool HelpSentRecently(const RobotNote& note, const FtnAddress& origin, int64_t now);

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
