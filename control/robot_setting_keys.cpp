// FindRobotSettingKey.
#include "control/robot_setting_keys.h"

// Tries the keys in table order on an upper-cased copy but cuts value from the written one, whose
// positions are the same.
RobotSettingKey FindRobotSettingKey(const ShortText& line, ShortText* value) {
  ShortText written = line;
  StripLeadingBlanks(written);
  ShortText upper = written;
  UpperText(upper);
  for (int k = 0; k < kRobotSettingKeyCount; ++k) {
    ShortText key = MakeText(kRobotSettingKeys[k]);
    if (FindText(key, upper) != 1) continue;
    if (value != nullptr) {
      // "robotname=Faq" loses 10 characters, the key and its "=".
      RemoveText(written, 1, key.length + 1);
      StripLeadingBlanks(written);
      *value = written;
    }
    return static_cast<RobotSettingKey>(k);
  }
  return RobotSettingKey::kNone;
}
