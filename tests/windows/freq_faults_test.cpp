// quorin-freq.exe when Windows fails it, through the fault injector of the companions' Windows
// host (quorin-freq-faulty.exe): every failure costs the names it touches and no more, is
// logged, gives exit code 1, and leaves no answer that is not listed nor a response list cut
// short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/windows/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

const std::string kOtherProcessorsLine = "+C:\\FILES\\NODELIST.ZIP\n";

FreqWinResult RunWith(const FreqWinBox& box, const std::string& plan, std::string* faultLog,
                      Strings args = {}) {
  box.Write("fault.log", "");
  FreqWinOptions options;
  options.environment = {{"QUORIN_COMPANION_FAULT", plan},
                         {"QUORIN_COMPANION_FAULT_LOG", box.Path("fault.log")}};
  FreqWinResult r = box.Run(args, options);
  *faultLog = box.Read("fault.log");
  return r;
}

// Every file left in the private folders is one the response list names.
Strings UnlistedAnswers(const FreqWinBox& box) {
  Strings unlisted;
  for (const std::string& folder : box.TemporaryFolders()) {
    for (std::string name : {"FAQ.TXT", "GENERAL.LST", "HOURS.TXT"}) {
      std::string path = box.Path("tmp\\" + folder + "\\" + name);
      bool listed = false;
      for (const std::string& line : box.ListLines()) listed = listed || line == "-" + path;
      if (box.Exists("tmp\\" + folder + "\\" + name) && !listed) unlisted.push_back(path);
    }
  }
  return unlisted;
}

// The calls of a run over FAQ, FAQ.general and FAQ.general.hours, in order: "create" opens the
// session file (1), the request list (2), then for each answer its new file and again for its
// flush and size (3 and 4 for FAQ.TXT), then the response list (9); "read" takes the session
// file and its end (1, 2), then the request list (3); "flush" and "sizeof" are the answers'
// (1 to 3), then the response list's (4).
TEST(FreqFaultsOnWindows, EachFailureCostsTheNamesItTouchesAndIsLogged) {
  const struct {
    const char* fault;
    Strings sent;
    const char* logged;
  } cases[] = {
      {"makefolder:1:ERROR_DISK_FULL", {}, "cannot make a private folder in "},
      {"create:5:ERROR_TOO_MANY_OPEN_FILES", {"FAQ.TXT", "HOURS.TXT"},
       "FAQ.general: cannot create "},
      {"startprocess:1:ERROR_NOT_ENOUGH_MEMORY", {"GENERAL.LST", "HOURS.TXT"},
       "FAQ: not answered, quorin F could not be started: "},
      // A child that cannot be watched costs its name, and its file goes.
      {"wait:1:ERROR_INVALID_HANDLE", {"GENERAL.LST", "HOURS.TXT"},
       "FAQ: not answered, quorin F could not be waited for: "},
      {"exitcode:2:crash", {"FAQ.TXT", "HOURS.TXT"},
       "FAQ.general: not answered, quorin L -S general ended by status 0xC0000005"},
      {"flush:3:ERROR_GEN_FAILURE", {"FAQ.TXT", "GENERAL.LST"}, "FAQ.general.hours: the answer "},
      {"read:3:ERROR_NETNAME_DELETED", {}, "cannot read the request list "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    FreqWinBox box(QUORIN_FREQ_FAULTY_BINARY);
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\nFAQ.general.hours\r\n");
    std::string faultLog;
    FreqWinResult r = RunWith(box, c.fault, &faultLog);
    EXPECT_NE(faultLog, "") << "the fault was not injected";
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(box.SentNames(), c.sent) << r.log;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
    EXPECT_EQ(UnlistedAnswers(box), Strings{});
    if (c.sent.empty()) {
      EXPECT_FALSE(box.Exists("outb\\139c0001.rsp"));
      EXPECT_EQ(box.TemporaryFolders(), Strings{});
    }
  }
}

// A start the system lost while making the process (ERROR_INTERNAL_ERROR, no process made) is
// made again, twice at most: a name is lost only when all three starts are.
TEST(FreqFaultsOnWindows, AStartTheSystemLostIsMadeAgainTwiceAtMost) {
  const struct {
    const char* fault;
    Strings sent;
    int exitCode;
  } cases[] = {
      {"startprocess:1:ERROR_INTERNAL_ERROR", {"FAQ.TXT", "GENERAL.LST", "HOURS.TXT"}, 0},
      {"startprocess:1:ERROR_INTERNAL_ERROR,startprocess:2:ERROR_INTERNAL_ERROR",
       {"FAQ.TXT", "GENERAL.LST", "HOURS.TXT"}, 0},
      {"startprocess:1:ERROR_INTERNAL_ERROR,startprocess:2:ERROR_INTERNAL_ERROR,"
       "startprocess:3:ERROR_INTERNAL_ERROR",
       {"GENERAL.LST", "HOURS.TXT"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    FreqWinBox box(QUORIN_FREQ_FAULTY_BINARY);
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\nFAQ.general.hours\r\n");
    std::string faultLog;
    FreqWinResult r = RunWith(box, c.fault, &faultLog);
    EXPECT_NE(faultLog, "") << "the fault was not injected";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.log;
    EXPECT_EQ(box.SentNames(), c.sent) << r.log;
    EXPECT_EQ(UnlistedAnswers(box), Strings{});
  }
}

TEST(FreqFaultsOnWindows, AResponseListNotAppendedToWholeIsCutBackToWhatItHeld) {
  for (const char* fault : {"write:1:ERROR_DISK_FULL", "write:1:short", "flush:4:ERROR_DISK_FULL",
                            "sizeof:4:ERROR_GEN_FAILURE", "create:9:ERROR_SHARING_VIOLATION"}) {
    SCOPED_TRACE(fault);
    FreqWinBox box(QUORIN_FREQ_FAULTY_BINARY);
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\nFAQ.general.hours\r\n");
    box.Write("outb\\139c0001.rsp", kOtherProcessorsLine);
    std::string faultLog;
    FreqWinResult r = RunWith(box, fault, &faultLog);
    EXPECT_NE(faultLog, "") << "the fault was not injected";
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(box.Read("outb\\139c0001.rsp"), kOtherProcessorsLine);
    EXPECT_EQ(CountLines(r.log, "cannot add to the response list"), 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "0 answered, 3 failed"), 1) << r.log;
    EXPECT_EQ(box.TemporaryFolders(), Strings{});
  }
}

// Started without standard output, the text goes nowhere and the run is still a success; a
// write to it that fails is a failure.
TEST(FreqFaultsOnWindows, OutputWithoutAHandleGoesNowhereAndAFailedWriteIsNoSuccess) {
  FreqWinBox box(QUORIN_FREQ_FAULTY_BINARY);
  std::string faultLog;
  FreqWinResult none = RunWith(box, "stdhandle:1:none", &faultLog, {"--version"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.output, "");
  EXPECT_NE(faultLog.find("<stdout>"), std::string::npos);
  FreqWinResult broken = RunWith(box, "writestream:1:ERROR_BROKEN_PIPE", &faultLog, {"--version"});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(faultLog, "");
}

}  // namespace
