// quorin-robot.exe where a plausible mistake once went unseen: the Received mark flushed by
// itself (not only the lock file flushed), and a message that the tosser holds
// open without sharing, which is the tosser's for now and no failure of the disk.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/windows/harness.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QUORIN_SOURCE_TREE) + "/tests/robot/fixtures/" + name,
                   std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) ADD_FAILURE() << "no fixture " << name;
  return bytes;
}

struct RobotRun {
  int exitCode = -1;
  std::string log;       // standard error
  std::string injected;  // the faults' log
};

// C:\QUORIN-TESTS\<n>\ with QUORIN.EXE, the faulty QUORIN-ROBOT.EXE, a small catalogue, and
// crashmail's request as MAIL\2.msg.
class GapsBox {
 public:
  GapsBox() : box_("", "QUORIN.EXE") {
    box_.AddProgram(QUORIN_ROBOT_FAULTY_BINARY, "QUORIN-ROBOT.EXE");
    box_.MakeFolder("DOCS");
    box_.MakeFolder("MAIL");
    box_.Write("DOCS\\hours.txt", "Up day and night.\r\n");
    box_.Write("QUORIN.CTL", CrLf({"ADDRESS 2:5020/2@fidonet", "MAILPATH " + Path("MAIL\\"),
                                   "BASEPATH " + Path("DOCS\\"), "[general] General",
                                   "hours hours.txt Hours", "[mail] Mail",
                                   "hours hours.txt Hours"}));
    box_.Write("MAIL\\2.msg", Fixture("request.msg"));
  }

  std::string Path(const std::string& relative) const { return box_.Path(relative); }

  // A run with the fault plan, its standard error in a file read back.
  RobotRun RunWith(const std::string& plan) const {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE log = CreateFileA(Path("robot.log").c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    SetEnvironmentVariableA("QUORIN_COMPANION_FAULT", plan.c_str());
    SetEnvironmentVariableA("QUORIN_COMPANION_FAULT_LOG", Path("fault.log").c_str());
    void* input = GetStdHandle(STD_INPUT_HANDLE);
    RobotRun run;
    HANDLE process = static_cast<HANDLE>(
        StartProgram(Path("QUORIN-ROBOT.EXE"), box_.folder(), input, log, log));
    CloseHandle(log);
    SetEnvironmentVariableA("QUORIN_COMPANION_FAULT", nullptr);
    SetEnvironmentVariableA("QUORIN_COMPANION_FAULT_LOG", nullptr);
    DWORD code = 0;
    if (WaitForSingleObject(process, 60000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process, &code)) {
      run.exitCode = static_cast<int>(code);
    } else {
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
    run.log = box_.Read("robot.log");
    run.injected = box_.Read("fault.log");
    return run;
  }

  std::string Mail(const std::string& name) const { return box_.Read("MAIL\\" + name); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }

 private:
  WinSandbox box_;
};

constexpr size_t kAttributeOffset = 186;
constexpr unsigned char kReceived = 0x04;

bool MarkedReceived(const std::string& bytes) {
  return bytes.size() > kAttributeOffset &&
         (static_cast<unsigned char>(bytes[kAttributeOffset]) & kReceived) != 0;
}

TEST(RobotWindowsGaps, TheReceivedMarkIsFlushedByItself) {
  // The calls in their order: the reply's data, the serial in the lock file, the reply's name,
  // the lock file's record that watches it, then the request's mark in a call of its own.
  GapsBox box;
  RobotRun run = box.RunWith("flush:5:ERROR_IO_DEVICE");
  EXPECT_EQ(run.exitCode, 1) << run.log;
  EXPECT_NE(run.injected.find("flush 5 ERROR_IO_DEVICE "), std::string::npos) << run.injected;
  EXPECT_NE(run.injected.find("\\MAIL\\2.msg"), std::string::npos)
      << "the fifth flush is not the mark's: " << run.injected;
  EXPECT_EQ(CountLines(run.log, "answered and marked, but the mark may be lost and the request "
                                "answered again: cannot flush the mark to disk"),
            1)
      << run.log;
  EXPECT_TRUE(MarkedReceived(box.Mail("2.msg")));
}

TEST(RobotWindowsGaps, AMessageTheTosserHoldsOpenIsNoDiskFailure) {
  GapsBox box;
  // As a tosser that writes the message holds it: opened without sharing.
  HANDLE held = CreateFileA(box.Path("MAIL\\2.msg").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  RobotRun run = box.RunWith("");
  CloseHandle(held);
  EXPECT_EQ(CountLines(run.log, "Input/output error"), 0) << run.log;
  EXPECT_EQ(CountLines(run.log, "2.msg: skipped: cannot be read: Permission denied"), 1)
      << run.log;
  EXPECT_FALSE(box.Exists("MAIL\\3.msg")) << run.log;
  // Let go of, it is answered by the next run.
  RobotRun next = box.RunWith("");
  EXPECT_EQ(next.exitCode, 0) << next.log;
  EXPECT_TRUE(MarkedReceived(box.Mail("2.msg"))) << next.log;
  EXPECT_TRUE(box.Exists("MAIL\\3.msg")) << next.log;
}

}  // namespace

TEST(RobotWindowsGaps, AnAnswerFromAControlFileThatCannotBeLookedAtIsNotSent) {
  // The first look, when the run starts: it comes before any wait for a fresh file to settle.
  GapsBox box;
  RobotRun run = box.RunWith("opentolook:1:ERROR_SHARING_VIOLATION");
  EXPECT_NE(run.injected.find("opentolook 1 ERROR_SHARING_VIOLATION "), std::string::npos)
      << run.injected;
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(CountLines(run.log, "2.msg: Ann User at 2:5020/1: waits for the next run: the "
                                "control file "),
            1)
      << run.log;
  EXPECT_NE(run.log.find("cannot be looked at"), std::string::npos) << run.log;
  EXPECT_FALSE(box.Exists("MAIL\\3.msg")) << run.log;
  EXPECT_FALSE(MarkedReceived(box.Mail("2.msg")));
}
