// The robot beside the others who use the folder: the tosser's busy file (TOSSERLOCK), the
// folder's owner, the operator's umask, and a stop asked for by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

MsgFields Request(int node = 1) { return RequestFrom(node); }

// Another user runs quorin (and, here, the robot) too: it must reach the programs, the control
// file, the documents and a temporary folder of its own.
void OpenTheSandboxToOtherUsers(RobotBox& box) {
  chmod(box.folder().c_str(), 0755);
  for (const char* name : {"quorin-robot", "quorin"}) chmod(box.Path(name).c_str(), 0755);
  chmod(box.Path("quorin.Ctl").c_str(), 0644);
  std::filesystem::create_directory(box.Path("tmp"));
  chmod(box.Path("tmp").c_str(), 01777);
  box.SetEnv("TMPDIR", box.Path("tmp"));
}

// A folder with one request, TOSSERLOCK naming crashmail's busy file in the sandbox, and a fault
// of the robot's test build; the busy file's path.
std::string WithBusyFile(RobotBox& box, const std::string& fault) {
  std::string busy = box.Path("crashmail.prefs.busy");
  box.WriteControl({"TOSSERLOCK " + busy});
  box.Message(2, Request());
  box.SetEnv("QUORIN_COMPANION_FAULT", fault);
  return busy;
}

TEST(RobotNeighbours, AKillWhileTakingTheBusyFileNeverLeavesItEmpty) {
  // An empty busy file is the tosser's own: the tosser and every later robot would wait on it.
  // Killed as it writes its process id, the robot leaves no busy file at all.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  WithBusyFile(box, "write:1:kill@prefs.busy");
  RobotResult killed = RobotBox::Finish(box.Start());
  ASSERT_EQ(killed.signal, SIGKILL);
  EXPECT_FALSE(box.Exists("crashmail.prefs.busy"));

  // So the next run answers at once.
  box.SetEnv("QUORIN_COMPANION_FAULT", "sleepms:1:leap");  // a wait would last a day
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "waiting while the tosser's busy file"), 0) << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_FALSE(box.Exists("crashmail.prefs.busy"));
}

TEST(RobotNeighbours, TheBusyStampOfARobotKilledBeforeItsLinkIsRemovedByTheNext) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  std::string busy = WithBusyFile(box, "link:1:kill@prefs.busy");
  pid_t robot = box.Start();
  ASSERT_EQ(RobotBox::Finish(robot).signal, SIGKILL);
  std::string left = "crashmail.prefs.busy." + std::to_string(robot);
  ASSERT_EQ(box.Read(left), std::to_string(robot) + "\n");
  EXPECT_FALSE(box.Exists("crashmail.prefs.busy"));

  // Beside it, names of the same pattern that are not a dead robot's note stay.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string own = std::to_string(getpid()), dead = std::to_string(gone);
  const struct {
    std::string name, bytes;
  } stay[] = {
      {"crashmail.prefs.busy." + own, own + "\n"},       // its process lives
      {"crashmail.prefs.busy." + dead, "crashmail\n"},   // not a robot's note
      {"crashmail.prefs.busy.0" + dead, dead + "\n"},
      {"crashmail.prefs.busy." + dead + ".tmp", dead + "\n"},
      {"crashmail.prefs." + dead, dead + "\n"},
  };
  for (const auto& file : stay) box.Write(file.name, file.bytes);

  box.SetEnv("QUORIN_COMPANION_FAULT", "");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "removed " + busy + "." + std::to_string(robot) +
                                  ", the busy stamp of a robot (process " + std::to_string(robot) +
                                  ") that was killed while it took the tosser's busy file"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "removed "), 1) << r.log;
  EXPECT_FALSE(box.Exists(left));
  for (const auto& file : stay) EXPECT_EQ(box.Read(file.name), file.bytes) << file.name;
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_FALSE(box.Exists("crashmail.prefs.busy"));
}

TEST(RobotNeighbours, TheBusyFileIsHeldWhileNamingAndMarkingAndRemovedAfter) {
  // Killed right before its first mark: the busy file is there, with the robot's process id.
  // The next run removes what the dead one left (the tosser would wait on it for ever), with a
  // request to answer or with none (the sysop deleted it: else the tosser would wait until a
  // request came, which it could never toss), and leaves no busy file behind.
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "the request deleted" : "the request kept");
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    std::string busy = WithBusyFile(box, "pwrite:1:kill@.msg");
    pid_t robot = box.Start();
    ASSERT_EQ(RobotBox::Finish(robot).signal, SIGKILL);
    EXPECT_EQ(box.Read("crashmail.prefs.busy"), std::to_string(robot) + "\n");
    if (deleted) {
      ASSERT_EQ(std::remove(box.Path("mail/2.msg").c_str()), 0);
    }

    box.SetEnv("QUORIN_COMPANION_FAULT", "");
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "removed the tosser's busy file " + busy + " left by process " +
                                    std::to_string(robot) + ", which is gone"),
              1)
        << r.log;
    EXPECT_FALSE(box.Exists("crashmail.prefs.busy"));
    if (deleted) {
      // A busy file that is no robot's note (the tosser's own, empty) stays.
      box.Write("crashmail.prefs.busy", "");
      EXPECT_EQ(box.Run().exitCode, 0);
      EXPECT_TRUE(box.Exists("crashmail.prefs.busy"));
    } else {
      EXPECT_TRUE(MarkedReceived(box, 2));
      // The crashed run's reply 3.msg, and this run's 4.msg: one duplicate for one crash.
      EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "quorin-robot.lock"}));
    }
  }
}

TEST(RobotNeighbours, ABusyTosserIsWaitedForABoundedTime) {
  // A busy file without a process id is the tosser's own: the robot waits, then gives up with
  // nothing named or marked, and leaves the tosser's file alone.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  std::string busy = WithBusyFile(box, "sleepms:1:leap");  // the first pause lasts a day
  box.Write("crashmail.prefs.busy", "");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "waiting while the tosser's busy file " + busy + " exists"), 1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered, tried again next run: "
                              "the tosser's busy file " +
                                  busy + " was still there after 120 seconds"),
            1)
      << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
  EXPECT_FALSE(MarkedReceived(box, 2));
  EXPECT_TRUE(box.Exists("crashmail.prefs.busy"));

  // One held by a live process is waited for too (here: this test's).
  box.Write("crashmail.prefs.busy", std::to_string(getpid()) + "\n");
  RobotResult live = box.Run();
  EXPECT_EQ(CountLines(live.log, "was still there after 120 seconds"), 1) << live.log;
  EXPECT_EQ(box.Read("crashmail.prefs.busy"), std::to_string(getpid()) + "\n");

  // A SIGTERM while it waits ends the wait and the run.
  box.SetEnv("QUORIN_COMPANION_FAULT", "sleepms:1:term");
  RobotResult stopped = box.Run();
  EXPECT_EQ(stopped.exitCode, 1) << stopped.log;
  EXPECT_EQ(CountLines(stopped.log, "not answered, tried again next run: the run was stopped while "
                                    "the tosser's busy file " +
                                        busy + " was there"),
            1)
      << stopped.log;
  EXPECT_EQ(CountLines(stopped.log, "stopped by signal 15"), 1) << stopped.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
}

TEST(RobotNeighbours, ABusyFileTheTosserTookOverIsLeftToIt) {
  // crashmail creates its busy file without looking whether one is there: once it has written
  // over the robot's, the file is the tosser's, which removes it at its end.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  WithBusyFile(box, "write:1:clobber@prefs.busy");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
  ASSERT_TRUE(box.Exists("crashmail.prefs.busy"));
  EXPECT_EQ(box.Read("crashmail.prefs.busy").find_first_not_of('X'), std::string::npos);
}

TEST(RobotNeighbours, ABusyFileThatCannotBeMadeNamesItself) {
  RobotBox box;
  std::string busy = box.Path("nothere/crashmail.prefs.busy");
  box.WriteControl({"TOSSERLOCK " + busy});
  box.Message(2, Request());
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1);
  // The start's check of the control file names the folder; the robot does not start.
  EXPECT_EQ(CountLines(r.log, "of TOSSERLOCK does not exist: quorin-robot cannot create the "
                              "tosser's busy file there, and answers no request"),
            1)
      << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg"}));
}

TEST(RobotNeighbours, RepliesCanBeMarkedByTheFoldersGroupWhateverTheUmask) {
  const struct {
    mode_t folder;
    mode_t reply;
  } cases[] = {{0755, 0644}, {02775, 0664}};
  for (const auto& c : cases) {
    RobotBox box;
    box.WriteControl();
    chmod(box.Path("mail").c_str(), c.folder);
    box.Message(2, Request());
    if (geteuid() == 0) {
      // Root works as root only in a folder no other user can write: the folder is nobody's.
      OpenTheSandboxToOtherUsers(box);
      ASSERT_EQ(chown(box.Path("mail").c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown(box.Path("mail/2.msg").c_str(), 65534, 65534), 0);
      chmod(box.Path("mail").c_str(), c.folder);
    }
    mode_t old = umask(077);
    RobotResult r = box.Run();
    umask(old);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    struct stat info;
    ASSERT_EQ(stat(box.Path("mail/3.msg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.reply) << std::oct << c.folder;
  }
}

TEST(RobotNeighbours, RunAsRootOnAnotherUsersFolderItWritesAsThatUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  constexpr uid_t kUser = 65534;  // nobody
  constexpr gid_t kGroup = 65534;
  RobotBox box;
  box.WriteControl();
  OpenTheSandboxToOtherUsers(box);
  box.Message(2, Request());
  ASSERT_EQ(chown(box.Path("mail").c_str(), kUser, kGroup), 0);
  ASSERT_EQ(chown(box.Path("mail/2.msg").c_str(), kUser, kGroup), 0);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  for (const char* name : {"mail/3.msg", "mail/quorin-robot.lock"}) {
    struct stat info;
    ASSERT_EQ(stat(box.Path(name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_uid, kUser) << name;
    EXPECT_EQ(info.st_gid, kGroup) << name;
  }
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_EQ(ReadMsg(box.Mail(3)).body[0], "> S general hours");

  // A lock file another user left (a manual run as root, earlier) is named in the failure.
  ASSERT_EQ(chown(box.Path("mail/quorin-robot.lock").c_str(), 0, 0), 0);
  chmod(box.Path("mail/quorin-robot.lock").c_str(), 0644);
  RobotResult locked = box.Run();
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_EQ(CountLines(locked.log, "by its lock file " + box.Path("mail/quorin-robot.lock") +
                                       ": Permission denied"),
            1)
      << locked.log;
}

TEST(RobotNeighbours, AnotherUserThanTheFoldersOwnerIsWarnedOnce) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the robot as another user";
  }
  RobotBox box;
  box.WriteControl();
  // The robot runs as nobody on root's folder, which lets everyone write.
  std::filesystem::rename(box.Path("quorin-robot"), box.Path("robot"));
  box.Write("quorin-robot", "#!/bin/sh\nexec /usr/bin/setpriv --reuid=65534 --regid=65534 "
                            "--clear-groups " + box.Path("robot") + " \"$@\"\n");
  OpenTheSandboxToOtherUsers(box);
  chmod(box.Path("robot").c_str(), 0755);
  chmod(box.Path("mail").c_str(), 01777);
  box.Message(2, Request());
  chmod(box.Path("mail/2.msg").c_str(), 0666);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "warning: running as user 65534") +
                CountLines(r.log, "warning: running as nobody (65534)"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "but the netmail folder " + box.Path("mail/") +
                                  " belongs to root (0): the tosser may not be able to mark the "
                                  "replies Sent; run the robot as root (0)"),
            1)
      << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
}

TEST(RobotNeighbours, SigtermEndsTheRunAtTheNextMessageWithItsSummary) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  for (int i = 0; i < 5; ++i) box.Message(static_cast<uint32_t>(i + 2), Request(i + 1));
  // The signal comes while quorin answers the second request.
  box.SetEnv("QUORIN_COMPANION_FAULT", "spawn:2:term");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "5 messages scanned, 2 answered with 2 replies"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "stopped by signal 15 (Terminated) before the scan was complete"), 1)
      << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_TRUE(MarkedReceived(box, 3));
  EXPECT_FALSE(MarkedReceived(box, 4));
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "5.msg", "6.msg", "7.msg", "8.msg",
                                    "quorin-robot.lock"}));
  // The next run answers the rest.
  box.SetEnv("QUORIN_COMPANION_FAULT", "");
  RobotResult rest = box.Run();
  EXPECT_EQ(CountLines(rest.log, "7 messages scanned, 3 answered"), 1) << rest.log;
}

TEST(RobotNeighbours, StopSignalsThatCannotBeCaughtAreToldAndTheRunGoesOn) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, Request());
  box.SetEnv("QUORIN_COMPANION_FAULT", "sigaction:2:EINVAL");  // SIGINT's
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "cannot catch SIGTERM and SIGINT, which end the run at once, with "
                              "no summary: Invalid argument"),
            1)
      << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
}

TEST(RobotNeighbours, AClockWithoutALocalTimeStillDatesTheReplyRightly) {
  // Whichever of the run's reads of the local time fails, the reply's date is a real one.
  for (int call = 1; call <= 4; ++call) {
    SCOPED_TRACE(call);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    box.WriteControl();
    box.Message(2, Request());
    box.SetEnv("QUORIN_COMPANION_FAULT", "localtime:" + std::to_string(call) + ":EOVERFLOW");
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    std::string date = ReadMsg(box.Mail(3)).date;
    static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    ASSERT_EQ(date.size(), 19u) << date;
    EXPECT_NE(std::string(kMonths).find(date.substr(3, 3)), std::string::npos) << date;
    int day = std::stoi(date.substr(0, 2)), hour = std::stoi(date.substr(11, 2));
    EXPECT_TRUE(day >= 1 && day <= 31 && hour >= 0 && hour <= 23) << date;
  }
}

}  // namespace
