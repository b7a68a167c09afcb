// quorin-robot through the real programs, where a plausible mistake once went unseen: the help
// text recorded as sent when its reply was never written, a subject with leading blanks, the
// note of exactly one line over REQUESTLIMIT, a loop message's mark that cannot be flushed, and
// a link in a folder whose listing gives no file type.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

MsgFields Asking(const std::string& subject, const std::vector<std::string>& lines) {
  MsgFields fields;
  fields.subject = subject;
  fields.text = NetmailText("2:5020/1", "2:5020/2", lines, "2:5020/1 0badcafe");
  return fields;
}

bool HasLine(const Msg& reply, const std::string& line) {
  return std::find(reply.body.begin(), reply.body.end(), line) != reply.body.end();
}

TEST(RobotGaps, AHelpReplyThatCannotBeWrittenIsSentByTheNextRun) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Asking("Hello", {"What can you do?"}));
  box.SetEnv("QUORIN_COMPANION_FAULT", "open:1:ENOSPC@mail/qr0");
  box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
  RobotResult full = box.Run();
  EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
  EXPECT_EQ(full.exitCode, 1) << full.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"})) << full.log;
  // The disk has room again: the asker gets the help now, not "sent less than a day ago".
  box.SetEnv("QUORIN_COMPANION_FAULT", "");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: no request, sent the help, reply "
                              "3.msg"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "less than a day ago"), 0) << r.log;
  EXPECT_EQ(ReadMsg(box.Mail(3)).from, "FAQ");
  EXPECT_TRUE(MarkedReceived(box, 2));
}

TEST(RobotGaps, ASubjectWithLeadingBlanksIsARequestLine) {
  for (const char* subject : {" S general hours", "\t  S general hours"}) {
    SCOPED_TRACE(subject);
    RobotBox box;
    box.WriteControl();
    box.Message(2, Asking(subject, {"Thanks!"}));
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: 1 request, reply 3.msg"), 1)
        << r.log;
    std::vector<std::string> expected = {"> S general hours"};
    for (const std::string& line : AnswerLines(box.QuorinAnswer({"S", "-S", "general", "-C",
                                                                  "hours"}))) {
      expected.push_back(line);
    }
    EXPECT_EQ(ReadMsg(box.Mail(3)).body, expected);
  }
}

TEST(RobotGaps, TheNoteOfLinesOverTheLimitCountsExactlyOneLine) {
  const std::string note =
      "* 1 more request line was not answered: at most 2 are answered per message.";
  const struct {
    std::vector<std::string> lines;
    bool noted;
  } cases[] = {
      {{"S general hours", "L general"}, false},  // exactly the limit
      {{"S general hours", "L general", "F"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.size());
    RobotBox box;
    box.WriteControl({"REQUESTLIMIT 2"});
    box.Message(2, Asking("Questions", c.lines));
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    Msg reply = ReadMsg(box.Mail(3));
    EXPECT_EQ(HasLine(reply, note), c.noted) << reply.text;
    EXPECT_EQ(CountLines(r.log, "(1 over the limit)"), c.noted ? 1 : 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "over the limit"), c.noted ? 1 : 0) << r.log;
  }
}

TEST(RobotGaps, AMarkOfALoopMessageThatCannotBeFlushedFailsTheRunAndSaysWhy) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  MsgFields loop = Asking("Re: Questions", {"S general hours"});
  loop.from = "FAQ";  // one of the robot's names: marked, never answered
  box.Message(2, loop);
  // However the marks are flushed: the message itself, its data or all of it.
  box.SetEnv("QUORIN_COMPANION_FAULT", "fdatasync:1:EIO@mail/2.msg,fsync:1:EIO@mail/2.msg");
  box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
  RobotResult r = box.Run();
  EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "cannot flush to disk the Received marks"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "Input/output error"), 1) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
}

TEST(RobotGaps, ALinkIsNoMessageWhereTheListingGivesNoFileType) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  MsgFields request = Asking("Questions", {"S general hours"});
  box.Write("target", MsgBytes(request));
  std::filesystem::create_symlink(box.Path("target"), box.Path("mail/2.msg"));
  box.Message(3, request);
  box.SetEnv("QUORIN_COMPANION_FAULT", "readdir:1:untyped");
  box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
  RobotResult r = box.Run();
  EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: skipped: not a plain file"), 1) << r.log;
  EXPECT_EQ(box.Read("target"), MsgBytes(request));  // the link's target was not marked
  EXPECT_TRUE(std::filesystem::is_symlink(box.Path("mail/2.msg")));
  EXPECT_EQ(CountLines(r.log, "3.msg: Ann User at 2:5020/1: 1 request, reply 4.msg"), 1)
      << r.log;
}

}  // namespace
