// The companions' keys by quorin's rule for keys, values in their written case; their values' rules.
#include "companion/setting_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
      {"TosserLock /etc/crashmail/crashmail.prefs.busy", RobotSettingKey::kTosserLock,
       "/etc/crashmail/crashmail.prefs.busy"},
      {"; ROBOTNAME x", RobotSettingKey::kNone, ""},
      {"MAILPATH /m/", RobotSettingKey::kNone, ""},
      {"XROBOTNAME x", RobotSettingKey::kNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ShortText value;
    EXPECT_EQ(FindRobotSettingKey(MakeText(c.line.data(), c.line.size()), &value), c.key);
    if (c.key != RobotSettingKey::kNone) {
      EXPECT_EQ(std::string(value.chars, value.length), c.value);
    }
  }
}

TEST(RobotSettingFault, TosserLockIsAFullPathOfAFile) {
  struct Case {
    const char* value;
    bool taken;
  };
  const Case cases[] = {
      {"/var/lib/ftn/crashmail.prefs.busy", true},
      {"  /var/lib/ftn/crashmail.prefs.busy  ", true},
      {"", false},
      {"crashmail.prefs.busy", false},   // relative: another file from another working folder
      {"/var/lib/ftn/", false},          // a folder
      {R"(/var/lib/\x01ftn)", true},  // a backslash is no control character
      {R"(/var/lib/\tbusy)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    size_t count = 0;
    const char* fault = RobotSettingFault(RobotSettingKey::kTosserLock, c.value, &count);
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
  }
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, "/a\x7f", nullptr), nullptr);
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, "/a\tb", nullptr), nullptr);
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, "/" + std::string(255, 'b'), nullptr),
            nullptr);
}

}  // namespace
