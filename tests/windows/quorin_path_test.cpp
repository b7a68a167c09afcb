// FindQuorin and ControlFileOf on Windows: the full path of the quorin.exe a companion runs.
#include "companion/quorin_path.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(FindQuorinOnWindows, AGivenPathIsTakenAsItsFullPath) {
  char temp[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
  std::string dir = std::string(temp) + "quorin-path-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  std::string exe = dir + "\\quorin.exe";
  HANDLE file = CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  // Another spelling of the same file: a "/" and a "." in the path.
  QuorinFound found = FindQuorin(dir + "/.\\quorin.exe");
  EXPECT_EQ(found.quorin, exe);
  EXPECT_TRUE(found.error.empty());
  EXPECT_EQ(ControlFileOf(found.quorin).substr(0, dir.size() + 8), dir + "\\quorin.");

  for (std::string wrong : {dir + "\\nothing.exe", dir}) {  // missing, and a folder
    SCOPED_TRACE(wrong);
    QuorinFound missing = FindQuorin(wrong);
    EXPECT_TRUE(missing.quorin.empty());
    EXPECT_NE(missing.error.find(wrong), std::string::npos);
    EXPECT_NE(missing.error.find("--quorin"), std::string::npos);
  }
  DeleteFileA(exe.c_str());
  RemoveDirectoryA(dir.c_str());
}

}  // namespace
