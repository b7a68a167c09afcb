// The robot's own settings: their values, their limits, and the names it answers to.
#include "robot/robot_settings.h"

#include <gtest/gtest.h>

namespace {

// All calls share one RobotSettings, so their effects add up: each robot name joins the list,
// while a number or charset replaces the value before it. A nullptr result means the value was
// taken.
TEST(RobotSettingValues, ValidValuesAreTakenTrimmed) {
  RobotSettings s;
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kRobotName, "  Faq Robot \t", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kRobotName, "Areafix", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kRequestLimit, " 5", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kReplySize, "4096 ", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kCharset, "CP437 2", s), nullptr);
  // Only the outer blanks and the tab are trimmed; the blank inside "Faq Robot" stays, and the
  // names keep the order in which they were given.
  EXPECT_EQ(s.names, (std::vector<std::string>{"Faq Robot", "Areafix"}));
  EXPECT_EQ(s.requestLimit, 5u);
  EXPECT_EQ(s.replySize, 4096u);
  EXPECT_EQ(s.charset, "CP437 2");
  // The bounds of what it sends: modest defaults, each one a setting.
  EXPECT_EQ(s.replyParts, 10u);
  EXPECT_EQ(s.runLimit, 200u);
  EXPECT_EQ(s.dayLimit, 50u);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kReplyParts, "50", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kRunLimit, "100000", s), nullptr);
  EXPECT_EQ(ApplyRobotSetting(CompanionSettingKey::kDayLimit, " 1 ", s), nullptr);
  EXPECT_EQ(s.replyParts, 50u);
  EXPECT_EQ(s.runLimit, 100000u);
  EXPECT_EQ(s.dayLimit, 1u);
}

TEST(RobotSettingValues, WrongValuesAreRefusedAndChangeNothing) {
  using K = CompanionSettingKey;
  // Many rows sit one step outside a limit: 0 and 1001 for the request limit, 255 and 65537 for
  // the reply size. The long name has 42 characters, and "5 ; x" shows that text after a number
  // spoils it.
  const struct {
    K key;
    const char* value;
  } cases[] = {
      {K::kRobotName, ""},          {K::kRobotName, "   "},
      {K::kRobotName, "a name that is far longer than thirty-five"},
      {K::kRequestLimit, "0"},      {K::kRequestLimit, "1001"},  {K::kRequestLimit, "ten"},
      {K::kRequestLimit, "-1"},     {K::kRequestLimit, "5 ; x"}, {K::kReplySize, "255"},
      {K::kReplyParts, "0"},        {K::kReplyParts, "51"},      {K::kRunLimit, "0"},
      {K::kRunLimit, "100001"},     {K::kDayLimit, "0"},         {K::kDayLimit, "10001"},
      {K::kDayLimit, "50 ; a day"},
      {K::kReplySize, "65537"},     {K::kReplySize, "99999999999"}, {K::kReplySize, ""},
      {K::kCharset, ""},            {K::kCharset, "CP\x01" "437 2"}, {K::kNone, "1"},
  };
  for (const auto& c : cases) {
    // A fresh object for each row, so the defaults 20 and 16384 below show that the refused value
    // left no trace.
    RobotSettings s;
    EXPECT_NE(ApplyRobotSetting(c.key, c.value, s), nullptr)
        << static_cast<int>(c.key) << " " << c.value;
    EXPECT_TRUE(s.names.empty());
    EXPECT_EQ(s.requestLimit, 20u);
    EXPECT_EQ(s.replySize, 16384u);
    EXPECT_TRUE(s.charset.empty());
  }
}

// The result is the name as the settings spell it, not as the message did, and an empty string
// means no match. Whole names are compared, so "FAQS" does not match "FAQ".
TEST(RobotNames, MatchedWithoutRegardToCaseOrSurroundingBlanks) {
  RobotSettings s;
  s.names = {"FAQ", "Faq Robot"};
  EXPECT_EQ(MatchingRobotName(s, "faq"), "FAQ");
  EXPECT_EQ(MatchingRobotName(s, "FAQ "), "FAQ");
  EXPECT_EQ(MatchingRobotName(s, "FAQ ROBOT"), "Faq Robot");
  EXPECT_EQ(MatchingRobotName(s, "FAQS"), "");
  EXPECT_EQ(MatchingRobotName(s, "Sysop"), "");
  EXPECT_EQ(MatchingRobotName(s, ""), "");
}

}  // namespace
