// CheckControlFile as the robot calls it: the findings in line order with their severities,
// the summary's counts and the message quorin would stop with, and a file that does not open.
#include "companion/check_control_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string WriteTemp(const std::string& bytes) {
  char name[] = "/tmp/quorin-check-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return name;
}

TEST(CheckControlFile, FindingsInLineOrderAndTheSummary) {
  std::string path = WriteTemp(
      "MAILPATH /\r\n"
      "ADDRESS 2:450\r\n"   // 2: refused
      "BASEPATH /\r\n"      // 3: completes
      "[A] List A\r\n"
      "a\r\n"               // 5: no file name
      "[a] Again\r\n");     // 6: given twice
  std::vector<Finding> findings;
  CheckSummary summary = CheckControlFile(path, CheckFor::kQuorin, &findings);
  unlink(path.c_str());
  EXPECT_EQ(summary.outcome, CheckOutcome::kChecked);
  EXPECT_EQ(summary.settingsError, SettingsError::kInvalidAddress);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].line, 2);
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_EQ(findings[0].text,
            "ADDRESS \"2:450\" is refused: no \"/\" after the net; quorin stops with \"Invalid "
            "address\"");
  EXPECT_EQ(findings[1].line, 5);
  EXPECT_EQ(findings[1].severity, Severity::kError);
  EXPECT_EQ(findings[2].line, 6);
  EXPECT_EQ(findings[2].severity, Severity::kWarning);
  EXPECT_EQ(summary.counts.errors, 2);
  EXPECT_EQ(summary.counts.warnings, 1);
  EXPECT_EQ(summary.counts.lists, 2);
  EXPECT_EQ(summary.counts.topics, 1);
  EXPECT_EQ(summary.counts.lines, 6);
  // The reading after the refused address went on as if it had been right.
  EXPECT_EQ(summary.counts.answerLines, 2);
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
  EXPECT_TRUE(QuorinControlFileIn("/usr/lib/quorin/", &name));
  EXPECT_EQ(name, "/usr/lib/quorin/quorin.Ctl");
  EXPECT_TRUE(QuorinControlFileIn("", &name));
  EXPECT_EQ(name, "quorin.Ctl");
  // A folder of 245 characters: the name has 255, quorin opens it; one more and quorin would
  // have to cut ".Ctl" to ".Ct", so it opens nothing.
  std::string folder = "/" + std::string(243, 'f') + "/";
  EXPECT_TRUE(QuorinControlFileIn(folder, &name));
  EXPECT_EQ(name.size(), 255u);
  EXPECT_FALSE(QuorinControlFileIn(folder + "g", &name));
  EXPECT_EQ(name, folder + "gquorin.Ctl");
}

}  // namespace
