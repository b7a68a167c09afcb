// The companions' keys by quorin's rule for keys, values in their written case; their values' rules.
#include "companion/setting_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row gives a control line, the key it should yield and the value left after that key. The
// rows cover leading blanks, mixed case, "=" or a tab as the separator, and lines where the key is
// incomplete or not at the start.
TEST(FindRobotSettingKey, Table) {
  struct Case {
    std::string line;
    RobotSettingKey key;
    std::string value;
  };
  // A key matches as a prefix, so "REQUESTLIMITS 5" counts as REQUESTLIMIT: the S is the one
  // character dropped, and the blank before the 5 is then stripped. In "\tFreqLimit\t\t7" the
  // first tab after the key is dropped and the second stripped, leaving "7".
  const Case cases[] = {
      {"ROBOTNAME Faq Robot", RobotSettingKey::kRobotName, "Faq Robot"},
      {"  robotname=Faq", RobotSettingKey::kRobotName, "Faq"},
      {"RequestLimit 20", RobotSettingKey::kRequestLimit, "20"},
      {"REPLYSIZE\t16384", RobotSettingKey::kReplySize, "16384"},
      {"charset CP437 2", RobotSettingKey::kCharset, "CP437 2"},
      {"TosserLock /etc/crashmail/crashmail.prefs.busy", RobotSettingKey::kTosserLock,
       "/etc/crashmail/crashmail.prefs.busy"},
      {"FreqName Info", RobotSettingKey::kFreqName, "Info"},
      {"  FREQLIMIT=20", RobotSettingKey::kFreqLimit, "20"},
      {"; ROBOTNAME x", RobotSettingKey::kNone, ""},
      {"MAILPATH /m/", RobotSettingKey::kNone, ""},
      {"XROBOTNAME x", RobotSettingKey::kNone, ""},
      // Only a whole key at the line's start counts; the one character after it is dropped.
      {"ROBOTNAM Faq", RobotSettingKey::kNone, ""},
      {"FREQ 5", RobotSettingKey::kNone, ""},
      {"  topic robotname.txt ROBOTNAME x", RobotSettingKey::kNone, ""},
      {"ROBOTNAME", RobotSettingKey::kRobotName, ""},
      {"REQUESTLIMITS 5", RobotSettingKey::kRequestLimit, "5"},
      {"\tFreqLimit\t\t7", RobotSettingKey::kFreqLimit, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ShortText value;
    EXPECT_EQ(FindRobotSettingKey(MakeText(c.line.data(), c.line.size()), &value), c.key);
    // The value is compared only when a key is expected; the empty strings in the kNone rows are
    // read by no check.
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
#if defined(_WIN32)
  // This prefix is a full path by itself, so the checks after the table test what is appended to
  // it, not a missing root.
  const std::string full = "C:\\FTN\\";
  const Case cases[] = {
      {"C:\\FTN\\crashmail.prefs.busy", true},
      {"c:/ftn/crashmail.prefs.busy", true},
      {"\\\\server\\ftn\\crashmail.prefs.busy", true},
      {"  C:\\FTN\\crashmail.prefs.busy  ", true},
      {"", false},
      {"crashmail.prefs.busy", false},   // relative: another file from another working folder
      {"C:crashmail.prefs.busy", false},  // the working folder of drive C:
      {"\\FTN\\crashmail.prefs.busy", false},  // the working folder's drive
      {"/var/lib/ftn/crashmail.prefs.busy", false},
      {"C:\\FTN\\", false},                     // a folder
      {"C:\\FTN/", false},
  };
#else
  const std::string full = "/";
  // A drive path is refused in this table because a full path must begin with "/" here.
  const Case cases[] = {
      {"/var/lib/ftn/crashmail.prefs.busy", true},
      {"  /var/lib/ftn/crashmail.prefs.busy  ", true},
      {"", false},
      {"crashmail.prefs.busy", false},   // relative: another file from another working folder
      {"C:\\FTN\\crashmail.prefs.busy", false},
      {"/var/lib/ftn/", false},          // a folder
      {R"(/var/lib/\x01ftn)", true},  // a backslash is no control character
      {R"(/var/lib/\tbusy)", true},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    size_t count = 0;
    const char* fault = RobotSettingFault(RobotSettingKey::kTosserLock, c.value, &count);
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
  }
  // DEL is 127, outside the control characters below 32, so it needs a case of its own. It ends
  // the value here, which also shows that trimming must not take it off.
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, full + "a\x7f", nullptr), nullptr);
  // This tab stands between two letters, where trimming cannot reach it, so the value must be
  // refused.
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, full + "a\tb", nullptr), nullptr);
  // The prefix counts towards the limit of 255: with 255 letters added, the path has 256
  // characters on POSIX and 262 on Windows.
  EXPECT_NE(RobotSettingFault(RobotSettingKey::kTosserLock, full + std::string(255, 'b'), nullptr),
            nullptr);
}

TEST(RobotSettingFault, FreqNameIsOneWordAndFreqLimitFromOneToAHundred) {
  struct Case {
    RobotSettingKey key;
    const char* value;
    bool taken;
  };
  // The two long names sit on either side of the length limit: 26 letters and 6 digits make 32
  // characters, which is taken, and one more digit makes 33. Blanks around a name are trimmed
  // first, while a blank inside it is refused. The limits are tried at both ends, 1 and 100, and
  // one step beyond each.
  const Case cases[] = {
      {RobotSettingKey::kFreqName, "FAQ", true},
      {RobotSettingKey::kFreqName, " info-2_x ", true},
      {RobotSettingKey::kFreqName, "", false},
      {RobotSettingKey::kFreqName, "FAQ.X", false},  // a dot would end the stem
      {RobotSettingKey::kFreqName, "a b", false},
      {RobotSettingKey::kFreqName, "FAQ/..", false},
      {RobotSettingKey::kFreqName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
      {RobotSettingKey::kFreqName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", false},
      {RobotSettingKey::kFreqLimit, "1", true},
      {RobotSettingKey::kFreqLimit, "100", true},
      {RobotSettingKey::kFreqLimit, "0", false},
      {RobotSettingKey::kFreqLimit, "101", false},
      {RobotSettingKey::kFreqLimit, "ten", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    size_t count = 0;
    const char* fault = RobotSettingFault(c.key, c.value, &count);
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
  }
  // Starting from 0 shows that the 25 was written by the call.
  size_t count = 0;
  EXPECT_EQ(RobotSettingFault(RobotSettingKey::kFreqLimit, "25", &count), nullptr);
  EXPECT_EQ(count, 25u);
  EXPECT_STREQ(SettingProgram(RobotSettingKey::kFreqLimit), "quorin-freq");
  EXPECT_STREQ(SettingProgram(RobotSettingKey::kCharset), "quorin-robot");
}

}  // namespace
