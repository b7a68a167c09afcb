// Signals through the real program: Ctrl-C by profile, and a closed pipe on standard output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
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
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(ends[1], 1);
    close(ends[1]);
    signal(SIGPIPE, SIG_DFL);
    if (chdir(box.folder().c_str()) != 0) _exit(126);
    execl(box.program().c_str(), box.program().c_str(), "X", "dest", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // "Invalid parameter", lost in the closed pipe
}
