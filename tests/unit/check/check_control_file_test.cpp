// CheckControlFile as the robot calls it: the findings in line order with their severities,
// the summary's counts and the message quorin would stop with, and a file that does not open.
#include "check/check_control_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/profile.h"

namespace {

std::string WriteTemp(const std::string& bytes) {
  char name[] = "/tmp/quorin-check-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return name;
}

TEST(CheckControlFile, WhereQuorinStopsNothingThatFollowsIsAnError) {
  std::string path = WriteTemp(
      "MAILPATH /tmp/\r\n"
      "ADDRESS 2:450\r\n"   // 2: refused, quorin stops here
      "BASEPATH\r\n"        // 3: would stop here next
      "BASEPATH /\r\n"      // 4: completes
      "[A] List A\r\n"
      "a\r\n"               // 6: no file name: never answered while quorin stops
      "[a] Again\r\n");
  std::vector<Finding> findings;
  CheckSummary summary = CheckControlFile(path, CheckFor::kQuorin, &findings);
  unlink(path.c_str());
  EXPECT_EQ(summary.outcome, CheckOutcome::kChecked);
  EXPECT_EQ(summary.settingsError, SettingsError::kInvalidAddress);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].line, 2);
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_EQ(findings[0].text,
            "ADDRESS \"2:450\" is refused: no \"/\" after the net; quorin stops with \"Invalid "
            "address\"");
  EXPECT_EQ(findings[1].line, 3);
  EXPECT_EQ(findings[1].severity, Severity::kNote);
  EXPECT_EQ(findings[1].text,
            "BASEPATH has no value; once line 2 is mended, quorin stops with \"Invalid path to "
            "document base\" here");
  EXPECT_EQ(summary.counts.errors, 1);
  EXPECT_EQ(summary.counts.notes, 1);
  EXPECT_EQ(summary.counts.lists, 2);
  EXPECT_EQ(summary.counts.topics, 1);
  EXPECT_EQ(summary.counts.lines, 7);
  EXPECT_EQ(summary.counts.answerLines, 2);
}

// What the robot needs is an error for the robot's check and a note for quorin's.
TEST(CheckControlFile, TheRobotsNeedsAreErrorsOnlyForTheRobot) {
  std::string path = WriteTemp(
      "ROBOTNAME " + std::string(36, 'n') + "\r\n"  // 1: too long for a message's name field
      "MAILPATH /nonexistent-mail/\r\n"             // 2: no such folder
      "BASEPATH /\r\n");                            // 3: the settings end without ADDRESS
  for (CheckFor purpose : {CheckFor::kQuorin, CheckFor::kRobot}) {
    std::vector<Finding> findings;
    CheckSummary summary = CheckControlFile(path, purpose, &findings);
    Severity expected = purpose == CheckFor::kRobot ? Severity::kError : Severity::kNote;
    // The three needs, then the warning that the catalogue holds no list.
    ASSERT_EQ(findings.size(), 4u);
    std::vector<int64_t> lines;
    for (size_t i = 0; i < 3; ++i) {
      lines.push_back(findings[i].line);
      EXPECT_EQ(findings[i].severity, expected) << findings[i].text;
    }
    EXPECT_EQ(lines, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(findings[3].severity, Severity::kWarning);
    EXPECT_EQ(summary.counts.errors, purpose == CheckFor::kRobot ? 3 : 0);
    EXPECT_EQ(summary.settingsError, SettingsError::kNone);
  }
  unlink(path.c_str());
}

TEST(CheckControlFile, FileThatDoesNotOpen) {
  std::vector<Finding> findings;
  CheckSummary summary = CheckControlFile("/nonexistent/quorin.Ctl", CheckFor::kQuorin, &findings);
  EXPECT_EQ(summary.outcome, CheckOutcome::kCannotOpen);
  EXPECT_NE(summary.openError, 0);
  EXPECT_TRUE(findings.empty());
}

TEST(CheckControlFile, TheControlFileOfTheQuorinInAFolder) {
  std::string name;
  EXPECT_TRUE(QuorinControlFileIn("/nonexistent/bbs/", &name));
  EXPECT_EQ(name, "/nonexistent/bbs/quorin.Ctl");
  EXPECT_TRUE(QuorinControlFileIn("", &name));
  EXPECT_EQ(name, "quorin.Ctl");
  if (kFolderKeep < kShortTextMax) {
    GTEST_SKIP() << "the dos profile reads only 67 characters of the program's folder";
  }
  // A folder of 245 characters: the name has 255, quorin opens it; one more and quorin would
  // have to cut ".Ctl" to ".Ct", so it opens nothing.
  std::string folder = "/" + std::string(243, 'f') + "/";
  EXPECT_TRUE(QuorinControlFileIn(folder, &name));
  EXPECT_EQ(name.size(), 255u);
  EXPECT_FALSE(QuorinControlFileIn(folder + "g", &name));
  EXPECT_EQ(name, folder + "gquorin.Ctl");
}

}  // namespace
