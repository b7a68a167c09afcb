// RunChild: what the child gets from the companion, and how its end is told.
#include "companion/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
  ASSERT_EQ(dup2(handle, 57), 57);
  ChildRun run = Shell("test -e /proc/$$/fd/57 && echo inherited || echo closed; "
                       "readlink /proc/$$/fd/0");
  close(57);
  close(handle);
  EXPECT_EQ(run.output, "closed\n/dev/null\n");
}

// Whether the process still runs (a zombie has ended; who reaps it is not ours).
bool Runs(long process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  char state = 0;
  if (sscanf(text.c_str() + close + 1, " %c", &state) != 1) return false;
  return state != 'Z' && state != 'X';
}

// Whether one of the processes whose ids the script printed still runs some seconds after the
// run: a killed process takes a moment to be gone.
bool OneRemains(const std::string& output) {
  std::vector<long> processes;
  std::istringstream words(output);
  for (long process; words >> process;) processes.push_back(process);
  if (processes.empty()) return true;  // no id printed: nothing to trust
  for (int tries = 0; tries < 100; ++tries) {
    bool any = false;
    for (long process : processes) any = any || Runs(process);
    if (!any) return false;
    usleep(100 * 1000);
  }
  return true;
}

TEST(RunChild, IsStoppedAtTheTimeLimitWithEveryProcessItStarted) {
  // Each leaves a sleep of its own behind, which would hold the output's pipe for 30 seconds.
  for (const char* script : {"sleep 30 & echo $!; wait", "sleep 30 & echo $!; exec >&-; wait",
                             "sleep 30 & echo $!; sleep 30 & echo $!; wait"}) {
    SCOPED_TRACE(script);
    ChildRun run = Shell(script, 1);
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_FALSE(EndedWithZero(run));
    EXPECT_FALSE(OneRemains(run.output)) << run.output;
  }
}

TEST(RunChild, WhatTheChildLeftRunningEndsWithItAndNeverHoldsTheRun) {
  // A wrapper that starts quorin in the background and exits, its grandchild holding the pipe.
  ChildRun run = Shell("(sleep 30; echo late) & echo $!; exit 0", 20);
  EXPECT_TRUE(EndedWithZero(run));
  EXPECT_FALSE(OneRemains(run.output)) << run.output;
  EXPECT_EQ(run.output.find("late"), std::string::npos) << run.output;
}

TEST(RunChild, KeepsTheFirstBytesOfALongOutputAndStillWaitsForTheEnd) {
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
