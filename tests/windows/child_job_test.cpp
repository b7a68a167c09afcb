// RunChild on Windows: whatever the child starts is in its job, and ends with the run, at the
// time limit and after the child's own end, so that no process of an earlier run writes into
// a later run's answer.
#include "companion/child_run.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

const std::string kProbe = CHILD_PROBE_BINARY;

// Whether the file a grandchild holds without sharing still cannot be opened some seconds
// after the run: an ended process takes a moment to let its handles go.
bool StillHeld(const std::string& file) {
  for (int tries = 0; tries < 100; ++tries) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return false;
    }
    Sleep(100);
  }
  return true;
}

std::string HeldFile(const char* tag) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "child-job-" + tag + "-" + std::to_string(GetCurrentProcessId());
}

TEST(RunChildJobOnWindows, AGrandchildEndsWhenTheChildHasEnded) {
  std::string held = HeldFile("ended");
  ChildRun run = RunChild(kProbe, {"spawn", "30000", held}, 20);
  EXPECT_TRUE(EndedWithZero(run)) << run.output;
  EXPECT_EQ(run.output, "started\n");
  EXPECT_FALSE(StillHeld(held)) << "a grandchild outlived the run";
  DeleteFileA(held.c_str());
}

TEST(RunChildJobOnWindows, AGrandchildEndsWithAChildStoppedAtTheTimeLimit) {
  std::string held = HeldFile("limit");
  ULONGLONG start = GetTickCount64();
  ChildRun run = RunChild(kProbe, {"spawn-wait", "30000", held}, 2);
  EXPECT_TRUE(run.timedOut);
  EXPECT_FALSE(EndedWithZero(run));
  EXPECT_LT(GetTickCount64() - start, 20000u);  // its grandchild's output is not waited for
  EXPECT_FALSE(StillHeld(held)) << "a grandchild outlived the run";
  DeleteFileA(held.c_str());
}

}  // namespace
