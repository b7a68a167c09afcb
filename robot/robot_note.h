// The note the robot keeps in its lock file between runs: the last MSGID serial it used, and
// when each origin last got the help text (an auto-responder's answers would loop otherwise).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "robot/stored_message.h"

// An origin gets the help text for a message without a request line once in this time.
inline constexpr int64_t kHelpInterval = 24 * 60 * 60;
// The most origins remembered; the oldest are forgotten first.
inline constexpr size_t kMaxHelpOrigins = 10000;

struct RobotNote {
  uint32_t serial = 0;                      // the last serial of a MSGID written
  std::map<FtnAddress, int64_t> helpSent;   // seconds since the epoch
};

// Reads a note; what cannot be read is left out (the first line alone is an older note).
RobotNote ReadRobotNote(std::string_view text);
// The note's text: the serial as eight hex digits on the first line, whose length never
// changes, then one line per origin helped within kHelpInterval before now.
std::string FormatRobotNote(const RobotNote& note, int64_t now);
// Whether origin got the help text within kHelpInterval before now.
bool HelpSentRecently(const RobotNote& note, const FtnAddress& origin, int64_t now);
