// The lock file's note: the serial and the help texts survive a round trip, older notes and
// torn tails are read as far as they go, and old entries are dropped.
#include "robot/robot_note.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kNow = 1800000000;

TEST(RobotNote, SerialAndHelpTextsSurviveARoundTrip) {
  RobotNote note;
  note.serial = 0x6b4f00a2;
  note.helpSent[{2, 5020, 1, 0}] = kNow - 60;
  note.helpSent[{2, 5020, 1, 5}] = kNow - 3600;
  std::string text = FormatRobotNote(note, kNow);
  EXPECT_EQ(text.substr(0, 9), "6b4f00a2\n");  // the first line's length never changes
  RobotNote back = ReadRobotNote(text);
  EXPECT_EQ(back.serial, note.serial);
  EXPECT_EQ(back.helpSent, note.helpSent);
  // The serial is hexadecimal: in decimal "00000010" would read as ten, not sixteen.
  EXPECT_EQ(ReadRobotNote("00000010\n").serial, 16u);
}

TEST(RobotNote, AnOlderNoteAndATornTailAreReadAsFarAsTheyGo) {
  EXPECT_EQ(ReadRobotNote("0000abcd\n").serial, 0xabcdu);
  EXPECT_EQ(ReadRobotNote("").serial, 0u);
  RobotNote torn = ReadRobotNote("0000abcd\nhelp 2:5020/1 1799999999\nhelp 2:5020/3 17999\n"
                                 "help 2:50\nhelp x 5\nhelp 2:5020/4 12ab\n");
  EXPECT_EQ(torn.helpSent.size(), 2u);
  EXPECT_EQ(torn.helpSent[(FtnAddress{2, 5020, 1, 0})], 1799999999);
}

TEST(RobotNote, HelpIsRecentForADayAndOldEntriesAreDropped) {
  RobotNote note;
  note.helpSent[{2, 5020, 1, 0}] = kNow - kHelpInterval + 1;
  note.helpSent[{2, 5020, 2, 0}] = kNow - kHelpInterval;
  note.helpSent[{2, 5020, 3, 0}] = kNow + 3600;  // a clock set back: no reason to be silent
  EXPECT_TRUE(HelpSentRecently(note, {2, 5020, 1, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(note, {2, 5020, 2, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(note, {2, 5020, 3, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(note, {2, 5020, 4, 0}, kNow));
  RobotNote kept = ReadRobotNote(FormatRobotNote(note, kNow));
  EXPECT_EQ(kept.helpSent.count({2, 5020, 1, 0}), 1u);
  EXPECT_EQ(kept.helpSent.count({2, 5020, 2, 0}), 0u);
}

TEST(RobotNote, AtMostTheNewestOriginsAreKept) {
  RobotNote note;
  for (uint16_t node = 1; node <= kMaxHelpOrigins + 5; ++node) {
    note.helpSent[{2, 5020, node, 0}] = kNow - 20000 + node;
  }
  RobotNote kept = ReadRobotNote(FormatRobotNote(note, kNow));
  EXPECT_EQ(kept.helpSent.size(), kMaxHelpOrigins);
  EXPECT_EQ(kept.helpSent.count({2, 5020, 1, 0}), 0u);
  EXPECT_EQ(kept.helpSent.count({2, 5020, static_cast<uint16_t>(kMaxHelpOrigins + 5), 0}), 1u);
}

}  // namespace
