// No mail loops: mail from the robot's own names or in reply to its own messages is marked
// and never answered, one address gets at most ten answers a run, and the help text at most
// once a day for messages without a request line (an auto-responder's "I am away" gets it once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

TEST(RobotLoops, MailFromARobotNameOrReplyingToThisRobotIsMarkedNotAnswered) {
  const struct {
    const char* what;
    const char* from;
    const char* reply;
    const char* logged;
  } cases[] = {
      {"from the robot's name", "faq", "", "it comes from one of the robot's names"},
      {"from another of its names", "Files Robot", "", "it comes from one of the robot's names"},
      {"a reply to its MSGID", "Ann User", "2:5020/2 12345678", "it replies to a message of this robot"},
      {"a reply to its MSGID with a domain", "Ann User", "2:5020/2@fidonet 0000abcd",
       "it replies to a message of this robot"},
  };
  for (const auto& c : cases) {
    RobotBox box;
    box.WriteControl({"ROBOTNAME FAQ", "ROBOTNAME Files Robot"});
    MsgFields fields;
    fields.from = c.from;
    std::string text = NetmailText("2:5020/1", "2:5020/2", {"F"});
    if (*c.reply) text = "\x01" "REPLY: " + std::string(c.reply) + "\r" + text;
    fields.text = text;
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(CountLines(r.log, "2.msg: " + std::string(c.from) +
                                    " at 2:5020/1: not answered, marked Received: " + c.logged),
              1)
        << c.what << "\n" << r.log;
    EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg", "quorin-robot.lock"})) << c.what;
    EXPECT_EQ(ReadMsg(box.Mail(2)).attribute, 0x0009 | 0x0004) << c.what;
  }
}

TEST(RobotLoops, AReplyToAnotherSystemsMessageIsAnswered) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  fields.text = "\x01" "REPLY: 2:5020/22 12345678\r" + NetmailText("2:5020/1", "2:5020/2", {"F"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(box.Exists("mail/3.msg"));
}

TEST(RobotLoops, TenMessagesFromOneAddressAreAnsweredInARunTheRestWait) {
  RobotBox box;
  box.WriteControl();
  for (int i = 0; i < 20; ++i) {
    MsgFields fields;
    fields.subject = "flood " + std::to_string(i);
    fields.text = NetmailText("2:5020/1", "2:5020/2", {"F"});
    box.Message(static_cast<uint32_t>(i + 2), fields);
  }
  MsgFields other;
  other.from = "Bob";
  // A point of the same node is another address.
  other.text = "\x01" "FMPT 3\r" + NetmailText("2:5020/1", "2:5020/2", {"F"});
  box.Message(30, other);
  RobotResult first = box.Run();
  EXPECT_EQ(first.exitCode, 0) << first.log;
  EXPECT_EQ(CountLines(first.log, "waits for the next run"), 10) << first.log;
  EXPECT_EQ(CountLines(first.log, "11 answered with 11 replies"), 1) << first.log;
  // The log keeps the messages' order: the last one answered before the first one waiting.
  EXPECT_LT(first.log.find("11.msg: Ann User"), first.log.find("12.msg: Ann User")) << first.log;
  for (int i = 0; i < 20; ++i) {
    bool marked = ReadMsg(box.Mail(static_cast<uint32_t>(i + 2))).attribute & 0x0004;
    EXPECT_EQ(marked, i < 10) << i;
  }
  RobotResult second = box.Run();
  EXPECT_EQ(CountLines(second.log, "10 answered with 10 replies"), 1) << second.log;
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(ReadMsg(box.Mail(static_cast<uint32_t>(i + 2))).attribute & 0x0004) << i;
  }
}

// A message that asks nothing, as an auto-responder's "I am away".
MsgFields Away(const std::string& subject) {
  MsgFields fields;
  fields.from = "Away Robot";
  fields.subject = subject;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"I am away until Monday."});
  return fields;
}

TEST(RobotLoops, AReSubjectWithoutARequestLineIsAReplyNotAQuestion) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, Away("Re: Questions"));
  box.Message(3, Away("  RE: Re: Questions"));
  MsgFields asks = Away("Re: Questions");
  asks.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"});
  box.Message(4, asks);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  for (const char* n : {"2.msg", "3.msg"}) {
    EXPECT_EQ(CountLines(r.log, std::string(n) + ": Away Robot at 2:5020/1: not answered, marked "
                                    "Received: it is a reply (its subject begins with Re:) and "
                                    "holds no request line"),
              1)
        << r.log;
  }
  // A reply that asks is answered; only it.
  EXPECT_EQ(CountLines(r.log, "4.msg: Away Robot at 2:5020/1: 1 request, reply 5.msg"), 1) << r.log;
  EXPECT_FALSE(box.Exists("mail/6.msg"));
  for (uint32_t n : {2u, 3u, 4u}) EXPECT_EQ(ReadMsg(box.Mail(n)).attribute & 0x0004, 0x0004);
}

TEST(RobotLoops, AnOriginGetsTheHelpTextOnceADay) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Away("I am away"));
  box.Message(3, Away("I am still away"));
  RobotResult first = box.Run();
  EXPECT_EQ(first.exitCode, 0) << first.log;
  EXPECT_EQ(CountLines(first.log, "2.msg: Away Robot at 2:5020/1: no request, sent the help, reply "
                                  "4.msg"),
            1)
      << first.log;
  const std::string again = ": Away Robot at 2:5020/1: not answered, marked Received: it holds "
                            "no request line, and this address was sent the help text less than "
                            "a day ago";
  EXPECT_EQ(CountLines(first.log, "3.msg" + again), 1) << first.log;

  // The next run remembers it, from the lock file's record; another origin is not concerned.
  box.Message(5, Away("Away again"));
  MsgFields other = Away("Hello");
  other.text = NetmailText("2:5020/7", "2:5020/2", {"Hello"});
  box.Message(6, other);
  RobotResult second = box.Run();
  EXPECT_EQ(CountLines(second.log, "5.msg" + again), 1) << second.log;
  EXPECT_EQ(CountLines(second.log, "6.msg: Away Robot at 2:5020/7: no request, sent the help, reply "
                                   "7.msg"),
            1)
      << second.log;

  // A day and an hour later, the help text goes out again.
  box.Message(8, Away("Back soon"));
  box.SetEnv("QUORIN_COMPANION_FAULT", "now:1:leap");
  RobotResult later = box.Run();
  EXPECT_EQ(CountLines(later.log, "8.msg: Away Robot at 2:5020/1: no request, sent the help, reply "
                                  "9.msg"),
            1)
      << later.log;
}

}  // namespace
