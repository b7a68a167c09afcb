// Every way opening, writing, flushing, naming and marking can fail, through the fault injector
// of the robot's test build: what is left on disk, what the log says of the request, and the
// exit code. A request is never marked without its reply named and flushed, and never logged
// as anything but what was really done.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

MsgFields Request() {
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"}, "2:5020/1 0badcafe");
  return fields;
}

// The robot's private folders left in the sandbox, its temporary folder.
int PrivateFolders(const RobotBox& box) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(box.folder())) {
    if (entry.path().filename().string().rfind("quorin-robot.", 0) == 0) ++count;
  }
  return count;
}

struct Outcome {
  std::string fault;
  int exitCode;
  std::string logged;  // a line of the log holds this
  Names mail;          // mail/ after the run
  bool marked;         // 2.msg marked Received
};

void Check(const Outcome& c) {
  SCOPED_TRACE(c.fault);
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Request());
  box.SetEnv("QUORIN_COMPANION_FAULT", c.fault);
  box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
  RobotResult r = box.Run();
  EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
  EXPECT_EQ(r.exitCode, c.exitCode) << r.log;
  EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
  EXPECT_EQ(box.MailNames(), c.mail) << r.log;
  EXPECT_EQ(MarkedReceived(box, 2), c.marked) << r.log;
  EXPECT_EQ(PrivateFolders(box), 0);
  if (box.Exists("mail/3.msg") && ReadMsg(box.Mail(3)).from == "FAQ") {
    Msg reply = ReadMsg(box.Mail(3));
    ASSERT_FALSE(reply.body.empty()) << r.log;
    EXPECT_EQ(reply.body[0], "> S general hours");
  }
}

const Names kNothingWritten = {"2.msg", "quorin-robot.lock"};
const Names kReplyWritten = {"2.msg", "3.msg", "quorin-robot.lock"};
const char* const kWho = "2.msg: Ann User at 2:5020/1: ";

std::string Said(const std::string& what) { return kWho + what; }

TEST(RobotFaults, AReplyThatCannotBeWrittenOrFlushedIsNeitherNamedNorMarked) {
  const std::string notAnswered = Said("not answered, tried again next run: ");
  const std::string write = notAnswered + "cannot write the reply: ";
  const Outcome cases[] = {
      {"open:1:ENOSPC@mail/qr0", 1, (write + "No space left on device"), kNothingWritten, false},
      {"write:1:EIO@mail/qr0", 1, (write + "Input/output error"), kNothingWritten, false},
      {"fchmod:1:EPERM@mail/qr0", 1, (write + "Operation not permitted"), kNothingWritten, false},
      // Kept open until the flush before naming: a late error of the write comes there.
      {"close:1:EDQUOT@mail/qr0", 1,
       (notAnswered + "cannot flush the reply to disk: Disk quota exceeded"), kNothingWritten,
       false},
      // The serial the reply carries must be on disk before the reply has a name.
      {"pwrite:1:EIO@quorin-robot.lock", 1,
       (notAnswered + "cannot save the MSGID serial in the lock file: Input/output error"),
       kNothingWritten, false},
      {"fsync:1:EIO@quorin-robot.lock", 1,
       (notAnswered + "cannot save the MSGID serial in the lock file: Input/output error"),
       kNothingWritten, false},
      // The flush before naming: a reply named before its bytes are on disk may be lost.
      {"fsync:1:EIO@mail/qr0", 1,
       (notAnswered + "cannot flush the reply to disk: Input/output error"), kNothingWritten,
       false},
      {"link:1:EIO", 1, (notAnswered + "cannot name the reply: Input/output error"),
       kNothingWritten, false},
  };
  for (const Outcome& c : cases) Check(c);
}

TEST(RobotFaults, AReplyNamedButNotMarkedIsLoggedAsWhatItIs) {
  const std::string notMarked = Said("answered but not marked, answered again next run: ");
  const Outcome cases[] = {
      // The flush between naming and marking: a mark on disk before the reply's name would
      // lose the request in a crash.
      // The flushes in mail: the lock file's record (1), the reply (2), the folder's names (3).
      {"fsync:3:EIO@mail", 1,
       (notMarked + "cannot flush the reply's name to disk: Input/output error (written: 3.msg)")
           ,
       kReplyWritten, false},
      // Opened to read its header, read whole, opened to see it can be written, opened to mark.
      {"open:4:EACCES@mail/2.msg", 1,
       (notMarked + "cannot be marked Received: Permission denied (written: 3.msg)"),
       kReplyWritten, false},
      {"pwrite:1:EIO@mail/2.msg", 1,
       (notMarked + "cannot be marked Received: Input/output error (written: 3.msg)"),
       kReplyWritten, false},
  };
  for (const Outcome& c : cases) Check(c);
}

TEST(RobotFaults, AMarkOrARecordThatCannotBeFlushedIsToldForWhatItCosts) {
  const Outcome cases[] = {
      {"fdatasync:1:EIO@mail/2.msg", 1,
       Said("answered and marked, but the mark may be lost and the request answered again: "
            "cannot flush the mark to disk: Input/output error (written: 3.msg)"),
       kReplyWritten, true},
      // The flushes in mail: the serial (1), the reply (2), the folder (3), the record's lines
      // that watch the reply (4), which go to disk before the mark.
      {"fsync:4:EIO@mail", 1,
       Said("answered and marked, but cannot keep it in the lock file's record, so a later run "
            "cannot see whether another program wrote over it: cannot flush the lock file's "
            "record to disk: Input/output error (written: 3.msg)"),
       kReplyWritten, true},
  };
  for (const Outcome& c : cases) Check(c);
}

TEST(RobotFaults, ARequestChangedSinceItWasReadIsNotMarked) {
  // Another program writes over the request between its reading and its mark: the robot's
  // mark would land in bytes it never read.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Request());
  size_t size = box.Mail(2).size();
  box.SetEnv("QUORIN_COMPANION_FAULT", "open:4:clobber@mail/2.msg");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, Said("answered but not marked, answered again next run: cannot be "
                                   "marked Received: it was changed or replaced since it was "
                                   "read (written: 3.msg)")),
            1)
      << r.log;
  EXPECT_EQ(box.Mail(2), std::string(size, 'X'));
}

TEST(RobotFaults, ARequestTheDiskCannotGiveFailsTheRun) {
  const Outcome cases[] = {
      {"open:1:EIO@mail/2.msg", 1, "2.msg: skipped: cannot be read: Input/output error",
       kNothingWritten, false},
      {"read:1:EIO@mail/2.msg", 1, "2.msg: skipped: cannot be read: Input/output error",
       kNothingWritten, false},
      {"fstat:1:EIO@mail/2.msg", 1, "2.msg: skipped: cannot be read: Input/output error",
       kNothingWritten, false},
      {"pread:1:EIO@mail/2.msg", 1, "2.msg: skipped: cannot be read: Input/output error",
       kNothingWritten, false},
      // Never answered: it could never be marked, and would be answered on every run.
      {"open:3:EACCES@mail/2.msg", 1,
       Said("not answered: the robot cannot write it, so it could never mark it Received: "
            "Permission denied")
           ,
       kNothingWritten, false},
  };
  for (const Outcome& c : cases) Check(c);
}

TEST(RobotFaults, WhatTheRunNeedsBeforeAnyRequestFailsItWithNothingChanged) {
  const Outcome cases[] = {
      {"mkdtemp:1:EIO", 1, "cannot make a temporary folder: Input/output error",
       {"2.msg", "quorin-robot.lock"}, false},
      {"opendir:2:EIO@mail", 1, "cannot list the netmail folder", kNothingWritten, false},
      {"flock:1:EIO", 1, "cannot lock the netmail folder", kNothingWritten, false},
      {"spawn:1:EAGAIN", 1,
       Said("not answered, tried again next run: cannot start "), kNothingWritten, false},
  };
  for (const Outcome& c : cases) Check(c);
}

TEST(RobotFaults, WithoutHardLinksARenameThatNeverReplacesNamesTheReply) {
  Check({"link:1:EPERM", 0, "has no hard links: replies are named by a rename that never replaces",
         kReplyWritten, true});
  Check({"link:1:EPERM,renamenoreplace:1:EINVAL", 1,
         "has neither hard links nor a rename that never replaces a file (Invalid argument)",
         kNothingWritten, false});
}

TEST(RobotFaults, AFileThatArrivesAtTheChosenNumberIsNeverReplaced) {
  for (const char* fault : {"link:1:arrive", "link:1:EPERM,renamenoreplace:1:arrive"}) {
    SCOPED_TRACE(fault);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    box.WriteControl();
    box.Message(2, Request());
    box.SetEnv("QUORIN_COMPANION_FAULT", fault);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(box.Mail(3), std::string(200, 'A'));  // the newcomer, whole
    EXPECT_EQ(ReadMsg(box.Mail(4)).from, "FAQ");
    EXPECT_EQ(CountLines(r.log, Said("1 request, reply 4.msg")), 1) << r.log;
    EXPECT_TRUE(MarkedReceived(box, 2));
  }
}

TEST(RobotFaults, AReplyWrittenOverAfterItWasNamedIsWrittenAgainBeforeTheMark) {
  // As crashmail does: it picked the same number and truncated it to write tossed mail there.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Request());
  box.SetEnv("QUORIN_COMPANION_FAULT", "link:1:clobber");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.Mail(3).find_first_not_of('X'), std::string::npos);  // the other program's
  Msg reply = ReadMsg(box.Mail(4));
  EXPECT_EQ(reply.from, "FAQ");
  ASSERT_FALSE(reply.body.empty()) << r.log;
  EXPECT_EQ(reply.body[0], "> S general hours");
  EXPECT_EQ(CountLines(r.log, Said("1 request, reply 4.msg (3.msg was written over by another "
                                   "program)")),
            1)
      << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}));
}

TEST(RobotFaults, AShortWriteIsCompleted) {
  Check({"write:1:short@mail/qr0", 0, Said("1 request, reply 3.msg"), kReplyWritten, true});
}

}  // namespace
