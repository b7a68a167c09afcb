// The netmail folder's lock file: its owner's alone whatever the umask, and waited for a
// bounded, logged time that a stop signal ends; and the tosser's busy file, waited for once
// per run however many groups of replies the run has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Holds the lock file's lock as another robot (or a stranger with `flock`) would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path)
      : handle_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    locked_ = handle_ >= 0 && flock(handle_, LOCK_EX) == 0;
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (handle_ >= 0) close(handle_);
    handle_ = -1;
  }
  bool locked() const { return locked_; }

 private:
  int handle_;
  bool locked_ = false;
};

// The log of a run that waited `limit` for a held lock and gave up: its start and its end,
// once each.
void ExpectTheWaitToldAndGivenUp(const RobotResult& r, const std::string& lock,
                                 const std::string& limit) {
  EXPECT_EQ(CountLines(r.log, "waiting for the lock file " + lock +
                                  ", which another process holds (at most " + limit + ")"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "gave up waiting for the lock file " + lock +
                                  ": another process still holds it after " + limit),
            1)
      << r.log;
}

TEST(RobotLock, TheLockFileIsItsOwnersAloneWhateverTheUmask) {
  const struct {
    const char* what;
    mode_t before;  // 0: no lock file yet
  } cases[] = {{"made new", 0}, {"left open to all by an older run", 0666},
               {"left open to the group", 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RobotBox box;
    box.WriteControl();
    box.Message(2, RequestFrom(1));
    if (c.before != 0) {
      box.Write("mail/quorin-robot.lock", "");
      chmod(box.Path("mail/quorin-robot.lock").c_str(), c.before);
    }
    mode_t old = umask(0);
    RobotResult r = box.Run();
    umask(old);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(ModeOf(box.Path("mail/quorin-robot.lock")), 0600u);
    EXPECT_TRUE(MarkedReceived(box, 2));
  }
}

TEST(RobotLock, ALockFileOfAnotherUsersIsRefusedAndNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give the lock file to another user";
  RobotBox box;
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  box.Write("mail/quorin-robot.lock", "");
  std::string lock = box.Path("mail/quorin-robot.lock");
  ASSERT_EQ(chown(lock.c_str(), 65534, 65534), 0);
  chmod(lock.c_str(), 0666);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "cannot lock the netmail folder " + box.Path("mail/") +
                                  " by its lock file " + lock +
                                  ": it belongs to another user; remove it"),
            1)
      << r.log;
  EXPECT_EQ(ModeOf(lock), 0666u);  // not another user's to change
  EXPECT_FALSE(MarkedReceived(box, 2));
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
}

TEST(RobotLock, AHeldLockIsWaitedForABoundedTimeThenTheRunEnds) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  std::string lock = box.Path("mail/quorin-robot.lock");
  HeldLock held(lock);
  ASSERT_TRUE(held.locked());
  box.SetEnv("QUORIN_COMPANION_FAULT", "sleepms:1:leap");  // the first pause lasts a day
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  ExpectTheWaitToldAndGivenUp(r, lock, "120 seconds");
  EXPECT_EQ(CountLines(r.log, "by its lock file " + lock + ": another process held it too long"),
            1)
      << r.log;
  EXPECT_FALSE(MarkedReceived(box, 2));
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
}

// The operator's --lock-wait: the real program waits that long for a held lock, and no longer.
TEST(RobotLock, TheLockWaitOfTheCommandLineBoundsTheWait) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  std::string lock = box.Path("mail/quorin-robot.lock");
  HeldLock held(lock);
  ASSERT_TRUE(held.locked());
  RobotResult r = box.Run({"--lock-wait", "1"});
  EXPECT_EQ(r.exitCode, 1) << r.log;
  ExpectTheWaitToldAndGivenUp(r, lock, "1 second");
  EXPECT_FALSE(MarkedReceived(box, 2));
}

TEST(RobotLock, ASignalEndsTheWaitWithTheSummary) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  std::string lock = box.Path("mail/quorin-robot.lock");
  HeldLock held(lock);
  ASSERT_TRUE(held.locked());
  box.SetEnv("QUORIN_COMPANION_FAULT", "sleepms:1:term");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(r.signal, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "stopped by signal 15 while waiting for the lock file " + lock), 1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "0 messages scanned, 0 answered"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "stopped by signal 15 (Terminated) before the scan was complete"),
            1)
      << r.log;
  EXPECT_FALSE(MarkedReceived(box, 2));
}

TEST(RobotLock, ALockReleasedWhileItWaitsIsTakenAndTheRunGoesOn) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  std::string lock = box.Path("mail/quorin-robot.lock");
  HeldLock held(lock);
  ASSERT_TRUE(held.locked());
  pid_t robot = box.Start();
  // Released once the robot says it waits (or after at most 20 s: then it just takes it).
  std::string log = ".err." + box.Read(".run." + std::to_string(robot));
  for (int i = 0; i < 200 && box.Read(log).find("waiting for the lock") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  held.Release();
  RobotResult r = RobotBox::Finish(robot);
  r.log = box.Read(log);
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "took the lock file " + lock + " after"), 1) << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
}

TEST(RobotLock, TheTossersBusyFileIsWaitedForOncePerRun) {
  // An empty busy file (a tosser killed mid-toss) and five requests in groups of 1, 2 and 2:
  // one wait, then the rest of the run is told once that it waits for the next run.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  std::string busy = box.Path("crashmail.prefs.busy");
  box.WriteControl({"TOSSERLOCK " + busy});
  for (int i = 0; i < 5; ++i) box.Message(static_cast<uint32_t>(i + 2), RequestFrom(i + 1));
  box.Write("crashmail.prefs.busy", "");
  box.SetEnv("QUORIN_COMPANION_FAULT", "sleepms:1:leap");  // the first pause lasts a day
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "waiting while the tosser's busy file"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "was still there after 120 seconds"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "4 more requests wait for the next run: this run's wait for the "
                              "tosser's busy file " + busy + " ran out"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "5 messages scanned, 0 answered with 0 replies, 0 skipped, "
                              "4 waiting, 1 failed"),
            1)
      << r.log;
  for (uint32_t n = 2; n <= 6; ++n) EXPECT_FALSE(MarkedReceived(box, n)) << n;
  EXPECT_TRUE(box.Exists("crashmail.prefs.busy"));
}

}  // namespace
