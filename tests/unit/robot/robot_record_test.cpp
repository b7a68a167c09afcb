// The lock file's record: the serial, the help texts and the watched replies survive a round
// trip, older records and torn tails are read as far as they go, and old entries are dropped.
#include "robot/robot_record.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kNow = 1800000000;

TEST(RobotRecord, SerialAndHelpTextsSurviveARoundTrip) {
  RobotRecord record;
  record.serial = 0x6b4f00a2;
  record.helpSent[{2, 5020, 1, 0}] = kNow - 60;
  record.helpSent[{2, 5020, 1, 5}] = kNow - 3600;
  std::string text = FormatRobotRecord(record, kNow);
  EXPECT_EQ(text.substr(0, 9), "6b4f00a2\n");  // the first line's length never changes
  RobotRecord back = ReadRobotRecord(text);
  EXPECT_EQ(back.serial, record.serial);
  EXPECT_EQ(back.helpSent, record.helpSent);
  // The serial is hexadecimal: in decimal "00000010" would read as ten, not sixteen.
  EXPECT_EQ(ReadRobotRecord("00000010\n").serial, 16u);
}

TEST(RobotRecord, AnOlderRecordAndATornTailAreReadAsFarAsTheyGo) {
  EXPECT_EQ(ReadRobotRecord("0000abcd\n").serial, 0xabcdu);
  EXPECT_EQ(ReadRobotRecord("").serial, 0u);
  RobotRecord torn = ReadRobotRecord("0000abcd\nhelp 2:5020/1 1799999999\nhelp 2:5020/3 17999\n"
                                 "help 2:50\nhelp x 5\nhelp 2:5020/4 12ab\n"
                                 "help 2:5020/5 -9223372036854775808\nhelp 2:5020/6 -1\n"
                                 "help 2:5020/7 99999999999999\n");
  EXPECT_EQ(torn.helpSent.size(), 2u);
  EXPECT_EQ(torn.helpSent[(FtnAddress{2, 5020, 1, 0})], 1799999999);
}

TEST(RobotRecord, HelpIsRecentForADayAndOldEntriesAreDropped) {
  RobotRecord record;
  record.helpSent[{2, 5020, 1, 0}] = kNow - kHelpInterval + 1;
  record.helpSent[{2, 5020, 2, 0}] = kNow - kHelpInterval;
  record.helpSent[{2, 5020, 3, 0}] = kNow + 3600;  // a clock set back: no reason to be silent
  EXPECT_TRUE(HelpSentRecently(record, {2, 5020, 1, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(record, {2, 5020, 2, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(record, {2, 5020, 3, 0}, kNow));
  EXPECT_FALSE(HelpSentRecently(record, {2, 5020, 4, 0}, kNow));
  RobotRecord kept = ReadRobotRecord(FormatRobotRecord(record, kNow));
  EXPECT_EQ(kept.helpSent.count({2, 5020, 1, 0}), 1u);
  EXPECT_EQ(kept.helpSent.count({2, 5020, 2, 0}), 0u);
}

TEST(RobotRecord, AtMostTheNewestOriginsAreKept) {
  RobotRecord record;
  for (uint16_t node = 1; node <= kMaxHelpOrigins + 5; ++node) {
    record.helpSent[{2, 5020, node, 0}] = kNow - 20000 + node;
  }
  RobotRecord kept = ReadRobotRecord(FormatRobotRecord(record, kNow));
  EXPECT_EQ(kept.helpSent.size(), kMaxHelpOrigins);
  EXPECT_EQ(kept.helpSent.count({2, 5020, 1, 0}), 0u);
  EXPECT_EQ(kept.helpSent.count({2, 5020, static_cast<uint16_t>(kMaxHelpOrigins + 5), 0}), 1u);
}

WatchedReply Watched(uint32_t number, int64_t named) {
  WatchedReply r;
  r.number = number;
  r.device = 2049;
  r.inode = 0xfffffffff0ull + number;  // inode numbers past 32 bits
  r.size = 377;
  r.digest = 0xfedcba9876543210ull;
  r.named = named;
  r.request = "12.MSG";
  r.requestDevice = 2049;
  r.requestInode = 77;
  return r;
}

TEST(RobotRecord, WatchedRepliesSurviveARoundTripAndAnAppendedLine) {
  RobotRecord record;
  record.serial = 0x10;
  record.helpSent[{2, 5020, 1, 0}] = kNow - 60;
  WatchReply(record, Watched(40, kNow - 5));
  std::string text = FormatRobotRecord(record, kNow);
  // A run adds each reply's line at the end as soon as it is named and checked.
  text += FormatWatchedReply(Watched(41, kNow));
  RobotRecord back = ReadRobotRecord(text);
  EXPECT_EQ(back.serial, 0x10u);
  EXPECT_EQ(back.helpSent, record.helpSent);
  ASSERT_EQ(back.watched.size(), 2u);
  EXPECT_EQ(back.watched[0], Watched(40, kNow - 5));
  EXPECT_EQ(back.watched[1], Watched(41, kNow));
}

TEST(RobotRecord, AWatchedReplyLineTornOrWrongIsLeftOut) {
  std::string good = FormatWatchedReply(Watched(40, kNow));
  const std::string bad[] = {
      good.substr(0, good.size() - 1),           // torn before its line end
      good.substr(0, good.size() - 4) + "\n",   // torn inside its last number
      "reply 40 2049 7 377 fedcba98765432ZZ 1800000000 12.msg 2049 77\n",
      "reply -40 2049 7 377 fedcba9876543210 1800000000 12.msg 2049 77\n",
      "reply 4294967296 2049 7 377 fedcba9876543210 1800000000 12.msg 2049 77\n",
      "reply 40 2049 7 377 fedcba9876543210 1800000000 12.msg 2049 77 more\n",
      "reply 40 2049 7 377 fedcba9876543210 1800000000\n",
      // A request is a message of the folder, never a path.
      "reply 40 2049 7 377 fedcba9876543210 1800000000 ../12.msg 2049 77\n",
      "reply 40 2049 7 377 fedcba9876543210 1800000000 /etc/passwd 2049 77\n",
      // A time no run wrote: far off, it would overflow the checks of an entry's age.
      "reply 40 2049 7 377 fedcba9876543210 18446744073709551615 12.msg 2049 77\n",
      "reply 40 2049 7 377 fedcba9876543210 9223372036854775808 12.msg 2049 77\n",
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    RobotRecord record = ReadRobotRecord("00000001\n" + line + good);
    // Torn before its line end, it runs into the next line, and both are left out.
    ASSERT_EQ(record.watched.size(), line.back() == '\n' ? 1u : 0u);
    if (!record.watched.empty()) {
      EXPECT_EQ(record.watched[0], Watched(40, kNow));
    }
  }
}

TEST(RobotRecord, AtMostTheNewestWatchedRepliesAreKept) {
  RobotRecord record;
  for (uint32_t n = 1; n <= kMaxWatchedReplies + 3; ++n) WatchReply(record, Watched(n, kNow));
  EXPECT_EQ(record.watched.size(), kMaxWatchedReplies);
  EXPECT_EQ(record.watched.front().number, 4u);
  // A record grown by appended lines is read to the same bound.
  std::string text = FormatRobotRecord(record, kNow);
  for (uint32_t n = 1; n <= 3; ++n) text += FormatWatchedReply(Watched(90000 + n, kNow));
  RobotRecord back = ReadRobotRecord(text);
  EXPECT_EQ(back.watched.size(), kMaxWatchedReplies);
  EXPECT_EQ(back.watched.front().number, 7u);
  EXPECT_EQ(back.watched.back().number, 90003u);
}

TEST(RobotRecord, OnlyTheAttributeWordMayChangeInAWatchedReply) {
  std::string bytes(kHeaderSize + 40, 'r');
  WatchedReply r = Watched(40, kNow);
  r.size = bytes.size();
  r.digest = ReplyDigest(bytes);
  std::string sent = bytes;
  sent[kAttributeOffset] = '\x89';  // Private, Sent, KillSent, as the tosser's export leaves it
  sent[kAttributeOffset + 1] = '\x01';
  EXPECT_TRUE(IsTheWatchedReply(r, r.device, r.inode, sent));
  for (size_t at : {size_t{0}, kAttributeOffset - 1, kAttributeOffset + 2, bytes.size() - 1}) {
    std::string over = bytes;
    over[at] = 'X';
    EXPECT_FALSE(IsTheWatchedReply(r, r.device, r.inode, over)) << at;
  }
  EXPECT_FALSE(IsTheWatchedReply(r, r.device, r.inode + 1, bytes));  // another file there
  EXPECT_FALSE(IsTheWatchedReply(r, r.device, r.inode, bytes + "r"));
  EXPECT_FALSE(IsTheWatchedReply(r, r.device, r.inode, bytes.substr(0, kHeaderSize)));
}

TEST(RobotRecord, OnlyAFileWrittenSoonAfterTheReplyWasNamedWroteOverIt) {
  WatchedReply r = Watched(40, kNow);
  EXPECT_TRUE(WrittenOverInTheRace(r, kNow));
  EXPECT_TRUE(WrittenOverInTheRace(r, kNow + kReplyWatchSeconds - 1));
  EXPECT_TRUE(WrittenOverInTheRace(r, kNow - 5));  // an older file moved there
  EXPECT_FALSE(WrittenOverInTheRace(r, kNow + kReplyWatchSeconds));
}

TEST(RobotRecord, AnIntactReplyIsWatchedForAWhileAfterItWasNamed) {
  EXPECT_TRUE(KeepWatching(Watched(40, kNow - kReplyWatchSeconds + 1), kNow));
  EXPECT_FALSE(KeepWatching(Watched(40, kNow - kReplyWatchSeconds), kNow));
  EXPECT_TRUE(KeepWatching(Watched(40, kNow + 3600), kNow));  // a clock set back
}

}  // namespace

namespace {

TEST(RobotRecord, AnswersFailuresAndShortFilesSurviveARoundTripWithinTheirTime) {
  RobotRecord record;
  record.serial = 1;
  RecordAnswer(record, AnsweredRequest{{2, 5020, 1, 0}, kNow - 60, 3, 0xabcdef0123456789ull, 7, 42});
  RecordAnswer(record, AnsweredRequest{{2, 5020, 9, 0}, kNow - kHelpInterval, 1, 5, 7, 43});
  EXPECT_EQ(RecordFailure(record, 7, 50, 0x11, kNow - 120), 1u);
  EXPECT_EQ(RecordFailure(record, 7, 50, 0x11, kNow - 60), 2u);
  EXPECT_EQ(RecordFailure(record, 7, 51, 0x22, kNow), 1u);
  EXPECT_EQ(RecordFailure(record, 7, 51, 0x33, kNow), 1u);  // another reason starts again
  record.shortFiles = {"5.msg", "17.msg"};
  RobotRecord back = ReadRobotRecord(FormatRobotRecord(record, kNow));
  ASSERT_EQ(back.answered.size(), 1u);  // the one a day old is dropped
  EXPECT_EQ(back.answered[0], record.answered[0]);
  EXPECT_EQ(back.failed, record.failed);
  EXPECT_EQ(FailureOf(back, 7, 50)->runs, 2u);
  EXPECT_EQ(back.shortFiles, record.shortFiles);
  // A short file's line is a message of the folder, never a path.
  EXPECT_TRUE(ReadRobotRecord("00000001\nshort ../x.msg\nshort /etc/passwd\n").shortFiles.empty());
}

TEST(RobotRecord, AnswersAndFailuresAreBounded) {
  RobotRecord record;
  for (size_t i = 0; i < kMaxAnsweredRequests + 10; ++i) {
    RecordAnswer(record, AnsweredRequest{{2, 5020, 1, 0}, kNow, 1, i, 1, i});
  }
  for (uint64_t i = 0; i < kMaxFailedRequests + 10; ++i) RecordFailure(record, 1, i, 1, kNow);
  EXPECT_EQ(record.answered.size(), kMaxAnsweredRequests);
  EXPECT_EQ(record.answered.front().asked, 10u);  // the oldest went first
  EXPECT_EQ(record.failed.size(), kMaxFailedRequests);
  // Well within what a run reads of the lock file (1 MiB), with the watched replies.
  EXPECT_LT(FormatRobotRecord(record, kNow).size(), 400u * 1024);
}

}  // namespace
