// RunChild on Windows: what the child gets from the companion, and how its end is told, with a
// real child process (child_probe.exe).
#include "companion/child_run.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kProbe = CHILD_PROBE_BINARY;

ChildRun Probe(const std::vector<std::string>& words, int seconds = 20) {
  return RunChild(kProbe, words, seconds);
}

TEST(RunChildOnWindows, ExitCodeAndOutputAreTheChilds) {
  ChildRun run = Probe({"exit", "3"});
  EXPECT_EQ(run.error, 0);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(EndedWithZero(run));
  EXPECT_TRUE(EndedWithZero(Probe({"exit", "0"})));
  ChildRun flood = Probe({"flood", "100000"});
  EXPECT_EQ(flood.exitCode, 4);  // its end is still waited for after the output is full
  EXPECT_EQ(flood.output, std::string(kMaxChildOutput, 'x'));
}

// Each word reaches the child as it was, whatever blanks, quotation marks and backslashes it
// holds, by the rule the child's C runtime reads its command line with.
TEST(RunChildOnWindows, TheChildReadsEveryWordBackAsItWas) {
  std::vector<std::string> words = {"S",     "C:\\BBS\\ANSWER.TXT", "two words", "",
                                    "say \"hi\"", "C:\\My BBS\\",    "a\\\\\"b",   "\\",
                                    "\"",    "tab\tin",            "x\\\\"};
  std::vector<std::string> args = {"args"};
  args.insert(args.end(), words.begin(), words.end());
  ChildRun run = Probe(args);
  std::string expected;
  for (const std::string& w : words) expected += w + "\n";
  EXPECT_EQ(run.output, expected);
  EXPECT_TRUE(EndedWithZero(run));
}

TEST(RunChildOnWindows, ACrashIsNeverExitZero) {
  ChildRun run = Probe({"crash"});
  EXPECT_EQ(run.error, 0);
  EXPECT_EQ(static_cast<DWORD>(run.signal), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_FALSE(EndedWithZero(run));
}

TEST(RunChildOnWindows, IsEndedAtTheTimeLimitAlsoAfterClosingItsOutput) {
  for (const char* mode : {"sleep", "sleep-closed"}) {
    SCOPED_TRACE(mode);
    ULONGLONG start = GetTickCount64();
    ChildRun run = Probe({mode, "30000"}, 1);
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_FALSE(EndedWithZero(run));
    EXPECT_LT(GetTickCount64() - start, 15000u);  // ended, not waited for
  }
}

TEST(RunChildOnWindows, InputIsNulAndNoOtherHandleIsHandedOn) {
  EXPECT_EQ(Probe({"stdin"}).output, "type 2 read 1 got 0\n");  // FILE_TYPE_CHAR, at its end
  // An inheritable handle, as a mailer's session socket reaches its hook: the child writes to
  // it by its number, which reaches this pipe only when the child was given it.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 0));
  std::string value = std::to_string(reinterpret_cast<intptr_t>(write));
  EXPECT_TRUE(EndedWithZero(Probe({"handle", value})));
  DWORD available = 99;
  ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
  EXPECT_EQ(available, 0u);
  CloseHandle(read);
  CloseHandle(write);
}

TEST(RunChildOnWindows, AProgramThatCannotStartIsAnError) {
  ChildRun run = RunChild("C:\\no-such-folder\\quorin.exe", {"F", "x"}, 5);
  EXPECT_NE(run.error, 0);
  EXPECT_FALSE(EndedWithZero(run));
}

}  // namespace
