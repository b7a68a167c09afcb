// The robot's own settings lines, which sit among quorin's before the settings are complete
// (quorin passes over them there). One list, shared by the robot and the checker.
#pragma once

#include "core/short_text.h"

enum class RobotSettingKey : int { kNone = -1, kRobotName, kRequestLimit, kReplySize, kCharset };

// In the order of RobotSettingKey.
inline constexpr const char* kRobotSettingKeys[] = {"ROBOTNAME", "REQUESTLIMIT", "REPLYSIZE",
                                                     "CHARSET"};
inline constexpr int kRobotSettingKeyCount = 4;

// Which robot key a line begins with, by quorin's rule for its own keys: after the leading
// blanks, the upper-cased line begins with the key. value, when given, gets what follows the key
// and the one character after it, without leading blanks, in the line's own case (the robot
// trims and reads it).
RobotSettingKey FindRobotSettingKey(const ShortText& line, ShortText* value);
