// RunChild: what the child gets from the companion, and how its end is told.
#include "companion/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Runs short /bin/sh scripts through RunChild, each forcing one kind of ending or output, and
// checks the ChildRun that comes back.
ChildRun Shell(const std::string& script, int seconds = 10) {
  return RunChild("/bin/sh", {"-c", script}, seconds);
}

TEST(RunChild, ExitCodeAndOutputAreTheChilds) {
  ChildRun run = Shell("echo answered; exit 3");
  EXPECT_EQ(run.error, 0);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.output, "answered\n");
  EXPECT_FALSE(EndedWithZero(run));
  EXPECT_TRUE(EndedWithZero(Shell("exit 0")));
}

TEST(RunChild, ADeathBySignalIsNeverExitZero) {
  for (const char* signal : {"KILL", "TERM", "SEGV"}) {
    SCOPED_TRACE(signal);
    // $$ is the shell's own process id, so the direct child dies by the signal; had a grandchild
    // died, the shell would have turned that into an exit code.
    ChildRun run = Shell(std::string("kill -") + signal + " $$");
    EXPECT_EQ(run.error, 0);
    EXPECT_NE(run.signal, 0);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_FALSE(EndedWithZero(run));
  }
}

TEST(RunChild, GetsNoDescriptorButTheStandardOnesAndNullInput) {
  // A descriptor without close-on-exec, as a mailer's session socket reaches its hook.
  int handle = open("/dev/null", O_RDONLY);
  ASSERT_GE(handle, 0);
  // dup2 leaves close-on-exec clear on the copy, and the fixed number lets the script look for it.
  ASSERT_EQ(dup2(handle, 57), 57);
  ChildRun run = Shell("test -e /proc/$$/fd/57 && echo inherited || echo closed; "
                       "readlink /proc/$$/fd/0");
  close(57);
  close(handle);
  EXPECT_EQ(run.output, "closed\n/dev/null\n");
}

TEST(RunChild, IsStoppedAtTheTimeLimitAlsoAfterClosingItsOutput) {
  // The first script holds the pipe open, so time runs out while output is being read; the second
  // closes it, which leaves the limit to the wait for the end.
  for (const char* script : {"sleep 30", "exec >&-; sleep 30"}) {
    SCOPED_TRACE(script);
    ChildRun run = Shell(script, 1);
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_FALSE(EndedWithZero(run));
  }
}

TEST(RunChild, KeepsTheFirstBytesOfALongOutputAndStillWaitsForTheEnd) {
  // This is more than a Linux pipe holds by default: if reading stopped at the kept 4096 bytes,
  // the writer would block until the time limit.
  ChildRun run = Shell("head -c 100000 /dev/zero | tr '\\0' x; exit 4");
  EXPECT_EQ(run.output, std::string(kMaxChildOutput, 'x'));
  EXPECT_EQ(run.exitCode, 4);
}

TEST(RunChild, AProgramThatCannotStartIsAnError) {
  ChildRun run = RunChild("/nonexistent/quorin", {}, 5);
  EXPECT_NE(run.error, 0);
  EXPECT_FALSE(EndedWithZero(run));
}

}  // namespace
