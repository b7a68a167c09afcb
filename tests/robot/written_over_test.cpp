// A reply written over after the run that named it had checked it: a tosser that picked the
// same number with stat opens it O_TRUNC long after and writes its mail there. The next run
// finds that in the lock file's record, takes back the request's Received mark and answers it
// again; a reply the tosser only exported (its attribute word) or exported and killed is done,
// also when mail tossed later has taken its number.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

constexpr const char* kAnsweredAgain =
    "2.msg: Ann User at 2:5020/1: reply 3.msg was written over by another program; answered "
    "again: 1 request, reply 4.msg";

// A box whose first run answered 2.msg with 3.msg.
struct Answered {
  explicit Answered(const char* robot = nullptr, const std::string& line = "S general hours")
      : box(robot) {
    box.WriteControl();
    box.Message(2, RequestFrom(1, line));
    RobotResult first = box.Run();
    EXPECT_EQ(first.exitCode, 0) << first.log;
    EXPECT_EQ(ReadMsg(box.Mail(3)).from, "FAQ") << first.log;
  }
  // Tossed mail in place of the reply, as the tosser writes it: the same file, new bytes.
  void WriteOver() const {
    MsgFields tossed = RequestFrom(7);
    tossed.to = "Sysop";
    box.Write("mail/3.msg", MsgBytes(tossed));
  }
  // The reply written over, then a run with this fault of the robot's test build.
  RobotResult RunWrittenOver(const std::string& fault) {
    WriteOver();
    box.SetEnv("QUORIN_COMPANION_FAULT", fault);
    RobotResult r = box.Run();
    box.SetEnv("QUORIN_COMPANION_FAULT", "");
    return r;
  }
  RobotBox box;
};

// The run's log holds this line `times` times.
void ExpectLogged(const RobotResult& r, const std::string& line, int times = 1) {
  EXPECT_EQ(CountLines(r.log, line), times) << r.log;
}

int WatchedLines(const RobotBox& box) {
  return CountLines(box.Read("mail/quorin-robot.lock"), "reply ");
}

TEST(RobotWrittenOver, AReplyWrittenOverIsAnsweredAgainAndOneOnlyExportedIsDone) {
  const struct {
    const char* what;
    void (*change)(const Answered& a);
    bool answeredAgain;
    Names mail;
  } cases[] = {
      {"tossed mail written over it in place", [](const Answered& a) { a.WriteOver(); }, true,
       {"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}},
      {"another file moved to its name",
       [](const Answered& a) {
         a.box.Write("other", std::string(400, 'T'));
         std::filesystem::rename(a.box.Path("other"), a.box.Path("mail/3.msg"));
       },
       true, {"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}},
      {"cut short", [](const Answered& a) { a.box.Write("mail/3.msg", a.box.Mail(3).substr(0, 200)); },
       true, {"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}},
      {"exported: Sent and KillSent set",
       [](const Answered& a) {
         std::string bytes = a.box.Mail(3);
         bytes[186] = static_cast<char>(bytes[186] | 0x88);
         a.box.Write("mail/3.msg", bytes);
       },
       false, {"2.msg", "3.msg", "quorin-robot.lock"}},
      {"exported and killed", [](const Answered& a) { std::filesystem::remove(a.box.Path("mail/3.msg")); },
       false, {"2.msg", "quorin-robot.lock"}},
      {"exported, killed, and its number taken by mail tossed later",
       [](const Answered& a) {
         std::filesystem::remove(a.box.Path("mail/3.msg"));
         a.WriteOver();
         std::filesystem::last_write_time(
             a.box.Path("mail/3.msg"),
             std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
       },
       false, {"2.msg", "3.msg", "quorin-robot.lock"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answered a;
    EXPECT_EQ(WatchedLines(a.box), 1);
    c.change(a);
    RobotResult r = a.box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ExpectLogged(r, kAnsweredAgain, c.answeredAgain ? 1 : 0);
    ExpectLogged(r, "written over", c.answeredAgain ? 1 : 0);
    EXPECT_EQ(a.box.MailNames(), c.mail) << r.log;
    EXPECT_TRUE(MarkedReceived(a.box, 2));
    if (c.answeredAgain) {
      ASSERT_TRUE(a.box.Exists("mail/4.msg")) << r.log;
      Msg again = ReadMsg(a.box.Mail(4));
      EXPECT_EQ(again.from, "FAQ");
      ASSERT_FALSE(again.body.empty());
      EXPECT_EQ(again.body[0], "> S general hours");
      // Answered once more, then done: the new reply is watched, the old one forgotten.
      RobotResult third = a.box.Run();
      EXPECT_EQ(third.exitCode, 0) << third.log;
      ExpectLogged(third, "written over", 0);
      EXPECT_EQ(a.box.MailNames(), c.mail);
      EXPECT_EQ(WatchedLines(a.box), 1);
    }
  }
}

TEST(RobotWrittenOver, ARequestGoneOrReplacedIsNotAnsweredAgain) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "gone");
    Answered a;
    a.WriteOver();
    if (replaced) {
      // Another file under its name (moved there: a file made in its place could get its
      // inode number once it is gone).
      a.box.Message(9, RequestFrom(5));
      std::filesystem::rename(a.box.Path("mail/9.msg"), a.box.Path("mail/2.msg"));
    } else {
      std::filesystem::remove(a.box.Path("mail/2.msg"));
    }
    RobotResult r = a.box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ExpectLogged(r, "2.msg: its reply 3.msg was written over by another program, and "
                    "it is no longer the request that was answered: not answered "
                    "again");
    // A new request under the old name is answered as itself, once.
    ExpectLogged(r, "2.msg: Ann User at 2:5020/5: 1 request, reply 4.msg", replaced ? 1 : 0);
    EXPECT_EQ(WatchedLines(a.box), replaced ? 1 : 0);
  }
}

TEST(RobotWrittenOver, AnIntactReplyIsForgottenOnceTheTosserCannotReachItAnyMore) {
  Answered a(QUORIN_ROBOT_FAULTY_BINARY);
  a.box.SetEnv("QUORIN_COMPANION_FAULT", "now:1:leap");  // a day and an hour later
  RobotResult r = a.box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(WatchedLines(a.box), 0) << a.box.Read("mail/quorin-robot.lock");
  a.WriteOver();  // not the tosser of that moment: any program's mail
  a.box.SetEnv("QUORIN_COMPANION_FAULT", "");
  r = a.box.Run();
  ExpectLogged(r, "written over", 0);
  EXPECT_EQ(a.box.MailNames(), (Names{"2.msg", "3.msg", "quorin-robot.lock"}));
}

TEST(RobotWrittenOver, AMarkThatCannotBeTakenBackIsToldAndTriedAgain) {
  Answered a(QUORIN_ROBOT_FAULTY_BINARY);
  RobotResult r = a.RunWrittenOver("pwrite:1:EIO@mail/2.msg");
  EXPECT_EQ(r.exitCode, 1) << r.log;
  ExpectLogged(r, "2.msg: its reply 3.msg was written over by another program, and "
                  "its Received mark cannot be taken back, so it is not answered "
                  "again: Input/output error");
  EXPECT_EQ(a.box.MailNames(), (Names{"2.msg", "3.msg", "quorin-robot.lock"}));
  EXPECT_EQ(WatchedLines(a.box), 1);  // still watched: the next run tries again
  r = a.box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ExpectLogged(r, kAnsweredAgain);
}

TEST(RobotWrittenOver, AFailedFlushOfTheMarksTakenBackKeepsTheRepliesWatched) {
  Answered a(QUORIN_ROBOT_FAULTY_BINARY);
  RobotResult r = a.RunWrittenOver("fdatasync:1:EIO@mail/2.msg");
  EXPECT_EQ(r.exitCode, 1) << r.log;
  ExpectLogged(r, "cannot flush to disk the Received marks taken back");
  ExpectLogged(r, "2.msg: Ann User at 2:5020/1: waits for the next run: its reply "
                  "was written over by another program");
  EXPECT_EQ(WatchedLines(a.box), 1) << r.log;
  // The next run answers it, once, and says why.
  r = a.box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ExpectLogged(r, kAnsweredAgain);
  r = a.box.Run();
  ExpectLogged(r, "reply", 0);
  EXPECT_EQ(a.box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}));
}

// A message with no request line got the help text, which was written over: it is sent
// again though its address got the help text within the day, in the same run or, when the
// marks taken back could not be flushed or the answer again was written over too, in the next
// (the loop guard is for new messages, not for an answer that was lost).
TEST(RobotWrittenOver, ALostHelpTextIsSentAgain) {
  const struct {
    const char* fault;
    bool later;         // answered by the run after the faulty one
    const char* reply;  // the help text sent again
    const char* firstSaid;
  } faults[] = {
      {"", false, "mail/4.msg", nullptr},
      {"fdatasync:1:EIO@mail/2.msg", true, "mail/4.msg", nullptr},
      // Its answer written over each of three times it was named: the next run answers it.
      {"link:1:clobber,link:2:clobber,link:3:clobber", true, "mail/7.msg",
       "2.msg: Ann User at 2:5020/1: reply 3.msg was written over by another program; not "
       "answered, tried again next run: another program wrote over the reply each of 3 times "
       "it was named"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.fault);
    Answered a(QUORIN_ROBOT_FAULTY_BINARY, "Hello, how does this work?");
    RobotResult first = a.RunWrittenOver(fault.fault);
    if (fault.firstSaid != nullptr) ExpectLogged(first, fault.firstSaid);
    RobotResult r = fault.later ? a.box.Run() : first;
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(MarkedReceived(a.box, 2)) << r.log;
    ExpectLogged(r, "this address was sent the help text less than a day ago", 0);
    ASSERT_TRUE(a.box.Exists(fault.reply)) << r.log;
    Msg again = ReadMsg(a.box.Read(fault.reply));
    EXPECT_EQ(again.to, "Ann User");
    EXPECT_NE(again.text.find("for this text and the FAQ lists:"), std::string::npos) << again.text;
  }
}

// Nor does the limit of answers per address in one run hold it back: the next run would not
// know it as a lost answer any more, and would take it for a new message.
TEST(RobotWrittenOver, ALostAnswerIsSentAgainBeyondTheLimitPerAddress) {
  RobotBox box;
  box.WriteControl();
  box.Message(20, RequestFrom(1, "Hello, how does this work?"));
  ASSERT_EQ(box.Run().exitCode, 0);
  ASSERT_EQ(ReadMsg(box.Mail(21)).to, "Ann User");
  for (uint32_t number = 2; number < 12; ++number) box.Message(number, RequestFrom(1));
  MsgFields tossed = RequestFrom(7);
  tossed.to = "Sysop";
  box.Write("mail/21.msg", MsgBytes(tossed));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ExpectLogged(r, "20.msg: Ann User at 2:5020/1: reply 21.msg was written over by another "
                  "program; answered again: no request, sent the help, reply 32.msg");
  EXPECT_TRUE(MarkedReceived(box, 20));
  EXPECT_NE(ReadMsg(box.Mail(32)).text.find("for this text and the FAQ lists:"), std::string::npos);
}

TEST(RobotWrittenOver, AReplyThatCannotBeWatchedIsToldAsSuch) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  // The first write of the lock file is the serial's; the second, the reply's line.
  box.SetEnv("QUORIN_COMPANION_FAULT", "pwrite:2:EIO@quorin-robot.lock");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  ExpectLogged(r, "2.msg: Ann User at 2:5020/1: answered and marked, but cannot keep "
                  "it in the lock file's record, so a later run cannot see whether "
                  "another program wrote over it: Input/output error (written: "
                  "3.msg)");
  EXPECT_TRUE(MarkedReceived(box, 2));
}

TEST(RobotWrittenOver, AnOlderRecordIsReadAndGainsTheWatchedReplies) {
  for (const char* old : {"6b4f00a2\n", "6b4f00a2\nhelp 2:5020/9 1800000000\n"}) {
    SCOPED_TRACE(old);
    RobotBox box;
    box.WriteControl();
    box.Write("mail/quorin-robot.lock", old);
    box.Message(2, RequestFrom(1));
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(WatchedLines(box), 1);
    // The serial goes on from the old note's.
    std::string note = box.Read("mail/quorin-robot.lock");
    EXPECT_GT(note.substr(0, 8), std::string("6b4f00a2")) << note;
  }
}

}  // namespace
