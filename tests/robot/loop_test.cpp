// No mail loops: mail from the robot's own names or in reply to its own messages is marked
// and never answered, and one address gets at most ten answers a run.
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

}  // namespace
