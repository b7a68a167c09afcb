// The netmail folder: numbers of new replies (above every message and above the high-water
// mark in 1.msg), no file ever replaced, and what a crash left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

// Builds a netmail holding the single request line "F" from 2:5020/node to 2:5020/2. Tests with
// several askers give each its own node, so that destNode in a reply tells which request it
// answers.
MsgFields Request(int node = 1) {
  MsgFields fields;
  fields.text = NetmailText("2:5020/" + std::to_string(node), "2:5020/2", {"F"});
  return fields;
}

// The next number is one above the larger of the highest message and the mark: here max(7, 40) + 1
// = 41. The names compare as strings, which is why 41.msg stands before 7.msg in the expected
// list.
TEST(RobotFolder, RepliesTakeNumbersAboveTheHighWaterMarkInOneMsg) {
  RobotBox box;
  box.WriteControl();
  MsgFields mark;
  mark.from = "CrashMail II";
  mark.to = "All";
  mark.subject = "HighWater mark";
  mark.replyTo = 40;
  mark.text = "";
  box.Message(1, mark);
  box.Message(7, Request());
  // Taken before the run, so that the comparison at the end shows the robot only reads the mark
  // and does not move it up to 41.
  std::string markBytes = box.Mail(1);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"1.msg", "41.msg", "7.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Mail(1), markBytes);
}

TEST(RobotFolder, RepliesTakeNumbersAboveTheHighestMessage) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, Request());
  // The number in the name counts even when the content cannot be read as a message: max(900, 5) +
  // 1 = 901, and the file stays as it was.
  box.Write("mail/900.msg", "not even a message");
  MsgFields mark;
  mark.replyTo = 5;  // a mark below the highest message changes nothing
  mark.to = "All";
  box.Message(1, mark);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(box.Exists("mail/901.msg")) << r.log;
  EXPECT_EQ(box.Read("mail/900.msg"), "not even a message");
}

TEST(RobotFolder, AReplyIsNeverNumberedOneWhichTheTosserNeverExports) {
  RobotBox box;
  box.WriteControl();
  // With 0.msg as the highest message, one above it would be 1.msg, the high-water mark's place,
  // so the reply must skip to 2.msg.
  box.Message(0, Request());
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"0.msg", "2.msg", "quorin-robot.lock"})) << r.log;
}

TEST(RobotFolder, EachPartAndEachReplyGetsItsOwnNumberInOrder) {
  RobotBox box;
  // A limit this small forces the three answers to message 2 into several parts, while the one
  // answer to message 3 still fits in a single reply.
  box.WriteControl({"REPLYSIZE 256"});
  MsgFields big = Request(1);
  big.text = NetmailText("2:5020/1", "2:5020/2", {"L general", "S general hours", "F"});
  box.Message(2, big);
  box.Message(3, Request(9));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  std::vector<Msg> replies;
  // The highest request is 3.msg, so replies start at 4. The loop ends at the first number without
  // a file, so a gap in the numbering would cut the list short and fail the checks below.
  for (uint32_t n = 4; box.Exists("mail/" + std::to_string(n) + ".msg"); ++n) {
    replies.push_back(ReadMsg(box.Mail(n)));
  }
  // At least two parts for message 2 and one reply for message 3. This must stop the test, because
  // size() - 1 and back() below need a list that is not empty.
  ASSERT_GE(replies.size(), 3u) << r.log;
  size_t parts = replies.size() - 1;
  for (size_t i = 0; i < parts; ++i) {
    EXPECT_EQ(replies[i].subject, "Re: Questions (" + std::to_string(i + 1) + "/" +
                                      std::to_string(parts) + ")");
    EXPECT_EQ(replies[i].to, "Ann User");
    size_t size = 0;
    // One byte more for each line stands for the CR that ends it.
    for (const std::string& line : replies[i].body) size += line.size() + 1;
    EXPECT_LE(size, 256u);
  }
  // The reply to message 3 comes after all the parts of the first answer, and a reply in one piece
  // carries no "(1/1)" in its subject.
  EXPECT_EQ(replies.back().subject, "Re: Questions");
  EXPECT_EQ(replies.back().destNode, 9);
  // Every MSGID differs.
  std::vector<std::string> ids;
  for (const Msg& m : replies) ids.push_back(m.kludges[1]);
  // std::unique only finds equal neighbours, so the ids are sorted first; it then returns end()
  // only if no two are equal.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST(RobotFolder, WhatACrashLeftUnderATemporaryNameIsRemovedAndNothingElse) {
  RobotBox box;
  box.WriteControl();
  box.Write("mail/.quorin-robot.999.3.tmp", "not ours: no version names its files so");
  // Its names as FAT's 8.3 names show them, in upper case, and as written.
  box.Write("mail/QR000017.TMP", "half a reply");
  box.Write("mail/qr000018.tmp", "half a reply");
  // Only "qr", six digits and ".tmp" in either case make a name of the robot's: this one has two
  // digits and the next has letters, so both must stay.
  box.Write("mail/qr12.tmp", "not ours");
  box.Write("mail/qrabcdef.tmp", "not ours");
  box.Write("mail/notes.txt", "the sysop's");
  box.Write("mail/.quorin-robot.notes", "not ours either");
  box.Message(2, Request());
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(),
            (Names{".quorin-robot.999.3.tmp", ".quorin-robot.notes", "2.msg", "3.msg", "notes.txt",
                   "qr12.tmp", "qrabcdef.tmp", "quorin-robot.lock"}));
}

TEST(RobotFolder, ThePrivateFoldersOfDeadRunsAreRemoved) {
  RobotBox box;
  box.WriteControl();
  // A process id that is surely gone: a child that ended.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child remains a zombie whose process id still exists, and its
  // folder would not count as a dead run's.
  waitpid(gone, nullptr, 0);
  std::string dead = "quorin-robot." + std::to_string(gone) + ".Ab12Cd";
  // The test's own process id, which is certain to be running while the robot looks at the folder.
  // The third name below has no process id at all and must be kept as well.
  std::string alive = "quorin-robot." + std::to_string(getpid()) + ".Ef34Gh";
  for (const std::string& folder : {dead, alive, std::string("quorin-robot.notes")}) {
    std::filesystem::create_directory(box.Path(folder));
    box.Write(folder + "/answer", "left");
  }
  box.Message(2, Request());
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(box.Exists(dead));
  EXPECT_TRUE(box.Exists(alive + "/answer"));
  EXPECT_TRUE(box.Exists("quorin-robot.notes/answer"));
}

TEST(RobotFolder, AStrayHighestNumberLeavesTheFreeNumbersBelowIt) {
  RobotBox box;
  box.WriteControl();
  MsgFields stray = Request(5);
  stray.to = "Sysop";
  // One above this is 4294967295, which no message may have. The replies must therefore fall back
  // to the free numbers after 3.msg, namely 4 and 5, instead of failing. The stray message is to
  // "Sysop", so it gets no reply itself.
  box.Message(4294967294u, stray);  // the highest a message may have
  box.Message(2, Request());
  box.Message(3, Request(3));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(ReadMsg(box.Mail(4)).destNode, 1);
  EXPECT_EQ(ReadMsg(box.Mail(5)).destNode, 3);
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "4294967294.msg", "5.msg",
                                    "quorin-robot.lock"}));
}

TEST(RobotFolder, OneRequestUnderTwoNamesIsAnsweredOnce) {
  // 3.msg and 4.msg are one file; 2.msg makes the first group on its own, so that the two names
  // are read before either is marked.
  RobotBox box;
  box.WriteControl();
  box.Message(2, Request(7));
  box.Message(3, Request());
  // A hard link, not a symbolic one: both names are the same plain file, so only the file's
  // identity can show that the request is already taken.
  ASSERT_EQ(link(box.Path("mail/3.msg").c_str(), box.Path("mail/4.msg").c_str()), 0);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "4.msg: skipped: the same file as 3.msg, under a second name"), 1)
      << r.log;
  // Two replies for three names: 5.msg and 6.msg, one for 2.msg and one for the file that 3.msg
  // and 4.msg share.
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "5.msg", "6.msg",
                                    "quorin-robot.lock"}));
  EXPECT_TRUE(MarkedReceived(box, 4));
  // Once marked, the second name is no new request either.
  RobotResult again = box.Run();
  EXPECT_EQ(CountLines(again.log, "0 answered"), 1) << again.log;
}

TEST(RobotFolder, AMissingFolderIsAnErrorOfTheSettings) {
  RobotBox box;
  // MAILPATH stands on the second line of the control file, which is the 2 in the "quorin.Ctl:2"
  // expected below.
  box.WriteControlText("ADDRESS 2:5020/2\r\nMAILPATH " + box.folder() + "/nothere/\r\nBASEPATH " +
                       box.folder() + "/docs/\r\n");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1);
  // Refused by the check, before the folder is looked for.
  EXPECT_EQ(CountLines(r.log, "quorin.Ctl:2: error: the mail folder \"" + box.folder() +
                                  "/nothere/\" does not exist"),
            1)
      << r.log;
}

}  // namespace
