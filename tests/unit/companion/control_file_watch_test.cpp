// ControlFileWatch: which looks at the control file let an answer be sent.
#include "companion/control_file_watch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class ControlFileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qwatchXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/quorin.Ctl";
  }
  void TearDown() override {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  // Writes the file in place (the same file, truncated) and dates it `age` seconds back.
  void Write(const std::string& text, time_t age) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    struct timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    utimensat(AT_FDCWD, path_.c_str(), times, 0);
  }
  std::string folder_, path_;
};

TEST_F(ControlFileWatchTest, AnAnswerIsSentOnlyFromTheFileAsTheRunCheckedIt) {
  Write("MAILPATH /x/\r\n", 60);
  ControlFileWatch watch("test", path_);
  watch.BeforeQuorin();
  EXPECT_EQ(watch.AfterQuorin(), "");
  // Rewritten in place while quorin answers: the same size, another time.
  watch.BeforeQuorin();
  Write("MAILPATH /y/\r\n", 30);
  EXPECT_NE(watch.AfterQuorin().find("changed while quorin answered from it"), std::string::npos);
  EXPECT_TRUE(watch.changed());
  // Put back as it was checked, it is still not trusted for the rest of the run.
  Write("MAILPATH /x/\r\n", 60);
  watch.BeforeQuorin();
  EXPECT_NE(watch.AfterQuorin().find("changed since the run checked it"), std::string::npos);
}

TEST_F(ControlFileWatchTest, AFileReplacedWholeOrGoneIsNoLongerTheOneChecked) {
  Write("MAILPATH /x/\r\n", 60);
  ControlFileWatch watch("test", path_);
  // A new file renamed over the old one: another inode, whatever its times.
  std::string fresh = folder_ + "/new.Ctl";
  std::ofstream(fresh, std::ios::binary) << "MAILPATH /x/\r\n";
  struct stat old;
  ASSERT_EQ(stat(path_.c_str(), &old), 0);
  struct timespec times[2] = {old.st_mtim, old.st_mtim};
  utimensat(AT_FDCWD, fresh.c_str(), times, 0);
  ASSERT_EQ(rename(fresh.c_str(), path_.c_str()), 0);
  watch.BeforeQuorin();
  EXPECT_NE(watch.AfterQuorin().find("changed since the run checked it"), std::string::npos);

  ControlFileWatch gone("test", folder_ + "/missing.Ctl");
  gone.BeforeQuorin();
  EXPECT_NE(gone.AfterQuorin().find("cannot be looked at: No such file or directory"),
            std::string::npos);
}

TEST_F(ControlFileWatchTest, AFileWrittenInTheLastSecondsIsNotTrustedUntilItSettles) {
  // Dated ahead of the clock, as another machine's clock may date it: it never settles here.
  Write("MAILPATH /x/\r\n", -3600);
  ControlFileWatch watch("test", path_);
  watch.BeforeQuorin();
  EXPECT_NE(watch.AfterQuorin().find("written less than 2 seconds before quorin read it"),
            std::string::npos);
  EXPECT_FALSE(watch.changed());
}

}  // namespace
