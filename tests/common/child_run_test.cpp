// The child runner's promises the harnesses lean on: a child past its time limit is killed and
// said to be so, the environment given replaces the test's own value of a name, the working
// folder and standard input are the ones asked for, and both outputs are read apart.
#include "tests/common/child_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

ChildCommand Shell(const std::string& script) {
  ChildCommand command;
  command.program = "/bin/sh";
  command.args = {"-c", script};
  return command;
}

TEST(ChildRun, AChildPastItsTimeLimitIsKilledAndSaidToBe) {
  Child child(Shell("exec sleep 30"));
  ChildResult run = child.Wait(milliseconds(200));
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_NE(kill(child.pid(), 0), 0) << "the child outlived its time limit";

  ChildCommand quiet = Shell("exec sleep 30");
  quiet.output.kind = ChildStream::kDiscard;
  pid_t started = StartChild(quiet);
  EXPECT_TRUE(WaitChild(started, milliseconds(200)).timedOut);
  EXPECT_NE(kill(started, 0), 0);
}

TEST(ChildRun, EnvironmentFolderInputAndBothOutputsAreTheOnesAsked) {
  setenv("QUORIN_CHILD_RUN_PROBE", "the test's", 1);
  std::string input = testing::TempDir() + "child_run_input";
  std::ofstream(input) << "from the file\n";
  ChildCommand command = Shell("echo \"$QUORIN_CHILD_RUN_PROBE\"; pwd; cat; echo apart >&2; exit 3");
  command.environment = {"QUORIN_CHILD_RUN_PROBE=the child's"};
  const std::string root(1, '/');
  command.workingFolder = root;
  command.inputFile = input;
  command.errors.kind = ChildStream::kCapture;
  ChildResult run = RunChild(command, seconds(30));
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(SplitLines(run.output),
            (std::vector<std::string>{"the child's", "/", "from the file"}));
  EXPECT_EQ(run.errors, "apart\n");
  unsetenv("QUORIN_CHILD_RUN_PROBE");
}

TEST(ChildRun, ASignalThatEndsTheChildIsReportedWithoutAnExitCode) {
  ChildResult run = RunChild(Shell("kill -TERM $$"), seconds(30));
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_FALSE(run.timedOut);
}

}  // namespace
