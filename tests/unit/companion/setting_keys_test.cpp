// The companions' keys by quorin's rule for keys, values in their written case; their values' rules.
#include "companion/setting_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Blanks before the key are passed over, one character after it is dropped whatever it is, and the
// blanks left around the value are trimmed. So "REQUESTLIMITS 5" loses its S and gives "5",
// "robotname=Faq" loses the equals sign, and a bare ROBOTNAME is found with an empty value.
// MAILPATH is a key of quorin itself and is not one of these.
TEST(FindCompanionSettingKey, Table) {
  struct Case {
    std::string line;
    CompanionSettingKey key;
    std::string value;
  };
  const Case cases[] = {
      {"ROBOTNAME Faq Robot", CompanionSettingKey::kRobotName, "Faq Robot"},
      {"  robotname=Faq", CompanionSettingKey::kRobotName, "Faq"},
      {"RequestLimit 20", CompanionSettingKey::kRequestLimit, "20"},
      {"REPLYSIZE\t16384", CompanionSettingKey::kReplySize, "16384"},
      {"charset CP437 2", CompanionSettingKey::kCharset, "CP437 2"},
      {"TosserLock /etc/crashmail/crashmail.prefs.busy", CompanionSettingKey::kTosserLock,
       "/etc/crashmail/crashmail.prefs.busy"},
      {"FreqName Info", CompanionSettingKey::kFreqName, "Info"},
      {"  FREQLIMIT=20", CompanionSettingKey::kFreqLimit, "20"},
      {"; ROBOTNAME x", CompanionSettingKey::kNone, ""},
      {"MAILPATH /m/", CompanionSettingKey::kNone, ""},
      {"XROBOTNAME x", CompanionSettingKey::kNone, ""},
      // Only a whole key at the line's start counts; the one character after it is dropped.
      {"ROBOTNAM Faq", CompanionSettingKey::kNone, ""},
      {"FREQ 5", CompanionSettingKey::kNone, ""},
      {"  topic robotname.txt ROBOTNAME x", CompanionSettingKey::kNone, ""},
      {"ROBOTNAME", CompanionSettingKey::kRobotName, ""},
      {"REQUESTLIMITS 5", CompanionSettingKey::kRequestLimit, "5"},
      {"\tFreqLimit\t\t7", CompanionSettingKey::kFreqLimit, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ShortText value;
    EXPECT_EQ(FindCompanionSettingKey(MakeText(c.line.data(), c.line.size()), &value), c.key);
    // For kNone the value carries no promise, so it is not compared.
    if (c.key != CompanionSettingKey::kNone) {
      EXPECT_EQ(std::string(value.chars, value.length), c.value);
    }
  }
}

// The path must mean the same file whatever the working folder is. Blanks around it are trimmed
// before the check, and a separator at the end marks a folder, which is refused. What counts as a
// full path differs by platform, hence the two tables.
TEST(CompanionSettingFault, TosserLockIsAFullPathOfAFile) {
  struct Case {
    const char* value;
    bool taken;
  };
#if defined(_WIN32)
  // A good beginning for this platform, put before the bad endings below so that a refusal there
  // comes from the ending and not from a relative path.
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
  // On this side a drive letter does not make a path full; only a leading slash does.
  const std::string full = "/";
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
    const char* fault = CompanionSettingFault(CompanionSettingKey::kTosserLock, c.value, &count);
    // The fault is the text of the reason or null, and it is printed only when there is one, as
    // streaming a null char pointer is not allowed.
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
  }
  // DEL and tab are control characters here too. The null count shows that a key without a number
  // needs no place to store one.
  EXPECT_NE(CompanionSettingFault(CompanionSettingKey::kTosserLock, full + "a\x7f", nullptr), nullptr);
  EXPECT_NE(CompanionSettingFault(CompanionSettingKey::kTosserLock, full + "a\tb", nullptr), nullptr);
  // One character too many for a path of 255: the slash and 255 letters make 256, and the Windows
  // beginning of 7 makes 262.
  EXPECT_NE(CompanionSettingFault(CompanionSettingKey::kTosserLock, full + std::string(255, 'b'), nullptr),
            nullptr);
}

// The name takes letters, digits, "-" and "_", up to 32 characters: the alphabet and six digits
// just fit, a seventh digit is refused. The limit is tested at both ends, 1 and 100, and one step
// beyond each.
TEST(CompanionSettingFault, FreqNameIsOneWordAndFreqLimitFromOneToAHundred) {
  struct Case {
    CompanionSettingKey key;
    const char* value;
    bool taken;
  };
  const Case cases[] = {
      {CompanionSettingKey::kFreqName, "FAQ", true},
      {CompanionSettingKey::kFreqName, " info-2_x ", true},
      {CompanionSettingKey::kFreqName, "", false},
      {CompanionSettingKey::kFreqName, "FAQ.X", false},  // a dot would end the stem
      {CompanionSettingKey::kFreqName, "a b", false},
      {CompanionSettingKey::kFreqName, "FAQ/..", false},
      {CompanionSettingKey::kFreqName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
      {CompanionSettingKey::kFreqName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", false},
      {CompanionSettingKey::kFreqLimit, "1", true},
      {CompanionSettingKey::kFreqLimit, "100", true},
      {CompanionSettingKey::kFreqLimit, "0", false},
      {CompanionSettingKey::kFreqLimit, "101", false},
      {CompanionSettingKey::kFreqLimit, "ten", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    size_t count = 0;
    const char* fault = CompanionSettingFault(c.key, c.value, &count);
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
  }
  size_t count = 0;
  // Besides passing the check, the number is handed back through count, so a caller need not
  // convert the text again.
  EXPECT_EQ(CompanionSettingFault(CompanionSettingKey::kFreqLimit, "25", &count), nullptr);
  EXPECT_EQ(count, 25u);
  // Each key belongs to one companion, and SettingProgram gives that program's name.
  EXPECT_STREQ(SettingProgram(CompanionSettingKey::kFreqLimit), "quorin-freq");
  EXPECT_STREQ(SettingProgram(CompanionSettingKey::kCharset), "quorin-robot");
}

}  // namespace
