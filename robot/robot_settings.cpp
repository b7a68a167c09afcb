// RobotSettings: the values of the robot's own settings lines.
#include "robot/robot_settings.h"

#include <algorithm>

#include "core/ascii.h"

const char* ApplyRobotSetting(RobotSettingKey key, std::string_view value, RobotSettings& s) {
  size_t count = 0;
  if (const char* fault = RobotSettingFault(key, value, &count)) return fault;
  std::string_view v = TrimmedRobotValue(value);
  switch (key) {
    case RobotSettingKey::kRobotName: s.names.emplace_back(v); break;
    case RobotSettingKey::kRequestLimit: s.requestLimit = count; break;
    case RobotSettingKey::kReplySize: s.replySize = count; break;
    case RobotSettingKey::kReplyParts: s.replyParts = count; break;
    case RobotSettingKey::kRunLimit: s.runLimit = count; break;
    case RobotSettingKey::kDayLimit: s.dayLimit = count; break;
    case RobotSettingKey::kCharset: s.charset = std::string(v); break;
    case RobotSettingKey::kTosserLock: s.tosserLock = std::string(v); break;
    case RobotSettingKey::kFreqName:  // quorin-freq's, never applied here
    case RobotSettingKey::kFreqLimit:
    case RobotSettingKey::kNone: break;
  }
  return nullptr;
}

std::string MatchingRobotName(const RobotSettings& s, std::string_view name) {
  name = TrimmedRobotValue(name);
  for (const std::string& n : s.names) {
    if (std::equal(n.begin(), n.end(), name.begin(), name.end(), SameLetterCase)) return n;
  }
  return std::string();
}
