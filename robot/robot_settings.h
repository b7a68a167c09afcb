// RobotSettings: what the robot takes from the control file of the quorin it runs: quorin's
// ADDRESS and MAILPATH (read by control/, as quorin reads them) and its own ROBOTNAME,
// REQUESTLIMIT, REPLYSIZE, REPLYPARTS, RUNLIMIT, DAYLIMIT, CHARSET and TOSSERLOCK lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "companion/setting_keys.h"
#include "robot/command_line.h"
#include "robot/stored_message.h"

struct RobotSettings {
  std::string mailPath;  // as the control file writes it, ending with "/"
  FtnAddress address;
  std::string domain;    // after the "@" of ADDRESS, empty when none
  std::vector<std::string> names;  // the names it answers to; {"FAQ"} when none is set
  size_t requestLimit = 20;
  size_t replySize = 16384;
  size_t replyParts = 10;   // parts of one reply
  size_t runLimit = 200;    // reply messages one run writes
  size_t dayLimit = 50;     // reply messages one origin gets in a day
  std::string charset;
  std::string tosserLock;  // the tosser's busy file, empty when none is set
  int lockWaitSeconds = kLockWaitSeconds;  // --lock-wait: the wait for the folder's lock
};

// The value of one of the robot's lines, the rest of the line after the key; returns an
// English reason when it is not valid, nullptr when it was taken.
const char* ApplyRobotSetting(CompanionSettingKey key, std::string_view value, RobotSettings& s);

// The name a toUserName or fromUserName is, as the settings write it, matched without regard to
// the case of a to z and to blanks around it; empty when it is none of them.
std::string MatchingRobotName(const RobotSettings& s, std::string_view name);

struct ControlReading {
  std::string error;                // why the robot must not run; empty when it may
  std::vector<std::string> notes;   // lines worth a warning in the log
};

// Reads the control file: the settings as quorin reads them, the robot's own lines among
// them, and a note for each robot line that stands in the catalogue where nothing reads it.
ControlReading ReadRobotSettings(const std::string& controlFile, RobotSettings& s);
