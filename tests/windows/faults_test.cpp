// quorin.exe with failures that Wine cannot be made to give, injected into its host calls: the
// Windows errors of a document's open sorted into a missing document or a failed read, and a
// document's read that fails.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/harness.h"

namespace {

const std::string kTopicLines = "HELP: How to ask\r\n--------------------\r\n";

// The fault-injecting build in a sandbox, its control file and the document Docs\help.txt.
class Faults : public ::testing::Test {
 protected:
  Faults() : box_("", "QUORIN.EXE", QUORIN_FAULTY_BINARY) {
    box_.MakeFolder("Docs");
    box_.Write("Docs\\help.txt", "Ask.\r\n");
    box_.Write("QUORIN.CTL", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH " + box_.folder() + "Docs\\",
                                   "[faq] Questions", "help help.txt How to ask"}));
  }

  // Runs the command S for the topic with the faults of plan; what the destination then holds,
  // and into *log what was injected.
  WinRun AskWith(const std::string& plan, std::string* dest, std::string* log) {
    box_.Write("dest.txt", "");
    box_.Write("fault.log", "");
    SetEnvironmentVariableA("QUORIN_FAULT", plan.c_str());
    SetEnvironmentVariableA("QUORIN_FAULT_LOG", box_.Path("fault.log").c_str());
    WinRun r = box_.Run("S dest.txt -S faq -C help");
    SetEnvironmentVariableA("QUORIN_FAULT", nullptr);
    SetEnvironmentVariableA("QUORIN_FAULT_LOG", nullptr);
    *dest = box_.Read("dest.txt");
    *log = box_.Read("fault.log");
    return r;
  }

  WinSandbox box_;
};

// The control file, the destination, then the document are opened.
constexpr int kDocumentOpen = 3;

// The errors that mean there is no document to read are answered as a missing one; any other
// is a failure of the system (a failing disk, no free handle), never "* Lost in Space".
TEST_F(Faults, EachErrorOfADocumentsOpenIsMissingOrAFailedRead) {
  struct Case {
    const char* error;
    bool missing;
  };
  const std::vector<Case> cases = {
      {"ERROR_FILE_NOT_FOUND", true},       {"ERROR_ACCESS_DENIED", true},
      {"ERROR_GEN_FAILURE", false},         {"ERROR_NOT_READY", false},
      {"ERROR_SHARING_VIOLATION", false},   {"ERROR_LOCK_VIOLATION", false},
      {"ERROR_TOO_MANY_OPEN_FILES", false}, {"ERROR_NOT_ENOUGH_MEMORY", false},
      {"ERROR_NETNAME_DELETED", false},     {"ERROR_CRC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string dest;
    std::string log;
    WinRun r = AskWith("open:" + std::to_string(kDocumentOpen) + ":" + c.error, &dest, &log);
    EXPECT_EQ(log, "open " + std::to_string(kDocumentOpen) + " " + c.error + " " +
                       box_.folder() + "Docs\\help.txt\n");
    if (c.missing) {
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(dest, kTopicLines + "* Lost in Space\r\n");
    } else {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.output, "I/O error\r\n");
      EXPECT_EQ(dest, kTopicLines);
    }
  }
}

// A document whose read fails is a failed read, whatever the error; without faults the same
// run sends it.
TEST_F(Faults, ADocumentsFailedReadIsAnInputOutputError) {
  for (const char* error : {"ERROR_GEN_FAILURE", "ERROR_NETNAME_DELETED", "ERROR_CRC"}) {
    SCOPED_TRACE(error);
    std::string dest;
    std::string log;
    WinRun r = AskWith(std::string("read:2:") + error, &dest, &log);
    EXPECT_EQ(log.substr(0, log.find(' ', 7)), std::string("read 2 ") + error);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "I/O error\r\n");
    EXPECT_EQ(dest, kTopicLines);
  }
  std::string dest;
  std::string log;
  WinRun r = AskWith("", &dest, &log);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(dest, kTopicLines + "Ask.\r\n");
}

}  // namespace
