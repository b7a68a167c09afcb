// FindRobotSettingKey: the robot's keys by quorin's rule for keys, values in their written case.
#include "control/robot_setting_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of lines through FindRobotSettingKey and compares the key and the value. The rows
// vary the letter case, the blanks before the key and the character after it, and put other text
// in front of a key.
TEST(FindRobotSettingKey, Table) {
  struct Case {
    std::string line;
    RobotSettingKey key;
    std::string value;
  };
  const Case cases[] = {
      {"ROBOTNAME Faq Robot", RobotSettingKey::kRobotName, "Faq Robot"},
      {"  robotname=Faq", RobotSettingKey::kRobotName, "Faq"},
      {"RequestLimit 20", RobotSettingKey::kRequestLimit, "20"},
      {"REPLYSIZE\t16384", RobotSettingKey::kReplySize, "16384"},
      {"charset CP437 2", RobotSettingKey::kCharset, "CP437 2"},
      {"; ROBOTNAME x", RobotSettingKey::kNone, ""},
      {"MAILPATH /m/", RobotSettingKey::kNone, ""},
      {"XROBOTNAME x", RobotSettingKey::kNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ShortText value;
    EXPECT_EQ(FindRobotSettingKey(MakeText(c.line.data(), c.line.size()), &value), c.key);
    // Without a key the function leaves value as it was, so there is nothing to compare.
    if (c.key != RobotSettingKey::kNone) {
      EXPECT_EQ(std::string(value.chars, value.length), c.value);
    }
  }
}

}  // namespace
