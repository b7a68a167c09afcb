// Signals through the real program: Ctrl-C by profile, and a closed pipe on standard output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/profile.h"
#include "tests/e2e/harness.h"

namespace {

// Holds the destination's lock, so that a run waits in its open until the test lets it go.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << path;
  }
  ~HeldLock() { close(fd_); }

 private:
  int fd_;
};

}  // namespace

TEST(Signals, CtrlCEndsTheRunByProfile) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  box.Write("dest", "before\r\n");
  HeldLock lock(box.Path("dest"));
  Background run(box, {"F", "dest"});
  // The run is waiting for the lock; nothing has been appended.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(run.Finished());
  run.Send(SIGINT);
  RunResult r = run.Wait();
  if (kInterruptEndsRun) {
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, kInterruptExitCode);
  } else {
    EXPECT_EQ(r.signal, SIGINT) << "exit code " << r.exitCode;
  }
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest"), "before\r\n");
}

// A run started with Ctrl-C ignored, as a shell without job control starts a background job,
// keeps ignoring it in both profiles and answers as usual.
TEST(Signals, InheritedIgnoreOfCtrlCIsKept) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  box.Write("dest", "before\r\n");
  std::unique_ptr<HeldLock> lock = std::make_unique<HeldLock>(box.Path("dest"));
  BackgroundOptions options;
  options.ignoreInterrupt = true;
  Background run(box, {"F", "dest"}, options);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(run.Finished());
  run.Send(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(run.Finished()) << "Ctrl-C ended a run that was started with it ignored";
  lock.reset();
  RunResult r = run.Wait();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest"), "before\r\n[FAQ] Questions\r\n");
}

TEST(Signals, ClosedPipeOnStandardOutputIsAFailedWriteNotADeath) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);  // nobody will read the message
  ChildCommand command;
  command.program = box.program();
  command.args = {"X", "dest"};
  command.workingFolder = box.folder();
  command.output = {ChildStream::kHandle, ends[1], {}};
  command.defaultSignals = true;
  ChildResult run = RunChild(command, std::chrono::seconds(30));
  close(ends[1]);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.signal, 0) << "killed by signal " << run.signal;
  EXPECT_EQ(run.exitCode, 1);  // "Invalid parameter", lost in the closed pipe
}
