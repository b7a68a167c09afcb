// The companions' own settings lines, which sit among quorin's before the settings are complete
// (quorin passes over them there), and the values the companions take. One list and one rule,
// shared by the companions and the checker.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/short_text.h"

enum class CompanionSettingKey : int {
  kNone = -1,
  kRobotName,
  kRequestLimit,
  kReplySize,
  kCharset,
  kTosserLock,
  kFreqName,   // quorin-freq's
  kFreqLimit,  // quorin-freq's
  kReplyParts,
  kRunLimit,
  kDayLimit,
};

// In the order of CompanionSettingKey.
inline constexpr const char* kCompanionSettingKeys[] = {"ROBOTNAME", "REQUESTLIMIT", "REPLYSIZE",
                                                     "CHARSET", "TOSSERLOCK", "FREQNAME",
                                                     "FREQLIMIT", "REPLYPARTS", "RUNLIMIT",
                                                     "DAYLIMIT"};
inline constexpr int kCompanionSettingKeyCount =
    static_cast<int>(sizeof kCompanionSettingKeys / sizeof kCompanionSettingKeys[0]);

inline constexpr size_t kRobotNameMax = 35;  // a name field of a stored message, less its NUL
inline constexpr size_t kRobotCharsetMax = 40;
inline constexpr size_t kMinReplySize = 256;
inline constexpr size_t kMaxReplySize = 65536;
inline constexpr size_t kMaxRequestLimit = 1000;
inline constexpr size_t kTosserLockMax = 255;  // a path value of quorin's control file
inline constexpr size_t kFreqNameMax = 32;     // well within a request name, which keeps 128
inline constexpr size_t kMaxFreqLimit = 100;
// Bounds of what the robot sends, so that a forged origin cannot turn it into an amplifier:
// the parts of one reply, the reply messages of one run, those one origin gets in a day.
inline constexpr size_t kMaxReplyParts = 50;
inline constexpr size_t kMaxRunLimit = 100000;
inline constexpr size_t kMaxDayLimit = 10000;

// Whether quorin-freq reads the key (the others are the robot's).
inline bool IsFreqSetting(CompanionSettingKey key) {
  return key == CompanionSettingKey::kFreqName || key == CompanionSettingKey::kFreqLimit;
}
// The companion that reads a key: "quorin-robot" or "quorin-freq".
inline const char* SettingProgram(CompanionSettingKey key) {
  return IsFreqSetting(key) ? "quorin-freq" : "quorin-robot";
}

// Which companion key a line begins with, by quorin's rule for its own keys: after the leading
// blanks, the upper-cased line begins with the key. value, when given, gets what follows the key
// and the one character after it, without leading blanks, in the line's own case (the robot
// trims and reads it).
CompanionSettingKey FindCompanionSettingKey(const ShortText& line, ShortText* value);

// A value without the blanks and control characters around it, as the robot takes it.
std::string_view TrimmedCompanionValue(std::string_view value);

// Why the companions refuse this value of key, in English, or nullptr when it takes it. count gets
// the number of REQUESTLIMIT, REPLYSIZE, FREQLIMIT, REPLYPARTS, RUNLIMIT and DAYLIMIT when it is
// taken.
const char* CompanionSettingFault(CompanionSettingKey key, std::string_view value, size_t* count);
