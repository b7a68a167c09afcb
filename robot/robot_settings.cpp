// RobotSettings: the values of the robot's own settings lines.
#include "robot/robot_settings.h"

#include <algorithm>

#include "core/ascii.h"

// Checks one control file value and stores it in RobotSettings, then matches names in messages
// against the names gathered there. The check comes before any store, so a refused value leaves
// the settings as they were. Names add up over repeated lines, while for the other stored keys the
// last line wins.
const char* ApplyRobotSetting(CompanionSettingKey key, std::string_view value, RobotSettings& s) {
  size_t count = 0;
  if (const char* fault = CompanionSettingFault(key, value, &count)) return fault;
  std::string_view v = TrimmedCompanionValue(value);
  switch (key) {
    case CompanionSettingKey::kRobotName: s.names.emplace_back(v); break;
    case CompanionSettingKey::kRequestLimit: s.requestLimit = count; break;
    case CompanionSettingKey::kReplySize: s.replySize = count; break;
    case CompanionSettingKey::kReplyParts: s.replyParts = count; break;
    case CompanionSettingKey::kRunLimit: s.runLimit = count; break;
    case CompanionSettingKey::kDayLimit: s.dayLimit = count; break;
    case CompanionSettingKey::kCharset: s.charset = std::string(v); break;
    case CompanionSettingKey::kTosserLock: s.tosserLock = std::string(v); break;
    case CompanionSettingKey::kFreqName:  // quorin-freq's, never applied here
    case CompanionSettingKey::kFreqLimit:
    case CompanionSettingKey::kNone: break;
  }
  return nullptr;
}

std::string MatchingRobotName(const RobotSettings& s, std::string_view name) {
  name = TrimmedCompanionValue(name);
  for (const std::string& n : s.names) {
    // Given both end iterators, std::equal also compares lengths, so "FAQS" does not match "FAQ";
    // the first match is returned as the settings spell it.
    if (std::equal(n.begin(), n.end(), name.begin(), name.end(), SameLetterCase)) return n;
  }
  return std::string();
}
