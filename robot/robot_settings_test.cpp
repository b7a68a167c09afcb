// The robot's own settings: their values, their limits, and the names it answers to.
#include "robot/robot_settings.h"

#include <gtest/gtest.h>

namespace {

// Pins down what the robot's settings accept, what they refuse and how a name is matched. Each
// test starts from a default RobotSettings, so an expected value is either one the test stored or
// a default of the struct. Blanks around a value are dropped, but those inside it stay, and a
// second name joins the first.
TEST(RobotSettingValues, ValidValuesAreTakenTrimmed) {
  RobotSettings s;
  EXPECT_EQ(ApplyRobotSetting("ROBOTNAME", "  Faq Robot \t", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting("ROBOTNAME", "Areafix", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting("REQUESTLIMIT", " 5", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting("REPLYSIZE", "4096 ", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting("CHARSET", "CP437 2", s), nullptr);
  EXPECT_EQ(s.names, (std::vector<std::string>{"Faq Robot", "Areafix"}));
  EXPECT_EQ(s.requestLimit, 5u);
  EXPECT_EQ(s.replySize, 4096u);
  EXPECT_EQ(s.charset, "CP437 2");
}

// The numbers include values at both ends: 0 and 1001 for REQUESTLIMIT, 255 and 65537 for
// REPLYSIZE.
TEST(RobotSettingValues, WrongValuesAreRefusedAndChangeNothing) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"ROBOTNAME", ""},         {"ROBOTNAME", "   "},       {"ROBOTNAME", "a name that is far longer than thirty-five"},
      {"REQUESTLIMIT", "0"},     {"REQUESTLIMIT", "1001"},   {"REQUESTLIMIT", "ten"},
      {"REQUESTLIMIT", "-1"},    {"REQUESTLIMIT", "5 ; x"},  {"REPLYSIZE", "255"},
      {"REPLYSIZE", "65537"},    {"REPLYSIZE", "99999999999"}, {"REPLYSIZE", ""},
      {"CHARSET", ""},           {"CHARSET", "CP\x01" "437 2"},   {"ELSE", "1"},
  };
  for (const auto& c : cases) {
    // New for each case, so a value wrongly stored by one cannot show up in the next.
    RobotSettings s;
    EXPECT_NE(ApplyRobotSetting(c.key, c.value, s), nullptr) << c.key << " " << c.value;
    EXPECT_TRUE(s.names.empty());
    // 20 and 16384 are the struct's defaults, still there after a refusal.
    EXPECT_EQ(s.requestLimit, 20u);
    EXPECT_EQ(s.replySize, 16384u);
    EXPECT_TRUE(s.charset.empty());
  }
}

TEST(RobotNames, MatchedWithoutRegardToCaseOrSurroundingBlanks) {
  RobotSettings s;
  s.names = {"FAQ", "Faq Robot"};
  // The result has the spelling of the settings, not that of the message.
  EXPECT_EQ(MatchingRobotName(s, "faq"), "FAQ");
  EXPECT_EQ(MatchingRobotName(s, "FAQ "), "FAQ");
  EXPECT_EQ(MatchingRobotName(s, "FAQ ROBOT"), "Faq Robot");
  EXPECT_EQ(MatchingRobotName(s, "FAQS"), "");
  EXPECT_EQ(MatchingRobotName(s, "Sysop"), "");
  EXPECT_EQ(MatchingRobotName(s, ""), "");
}

}  // namespace
