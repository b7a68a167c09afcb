// Through the fault-injecting build of the real program: a file system that serves no flock
// (NFS without it answers ENOLCK) still has runs wait for each other through a record lock, or,
// serving no lock at all, is appended to unlocked; and a kernel that does not tell the program's
// path has it found as the shell found it, never in the caller's working folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace {

// A process's record lock on the whole file, which a run's record lock must wait for.
class RecordLock {
 public:
  explicit RecordLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd_ < 0 || fcntl(fd_, F_SETLK, &lock) != 0) ADD_FAILURE() << "cannot lock " << path;
  }
  ~RecordLock() { Release(); }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class LockAndPath : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(box_.program());
    std::filesystem::copy_file(QUORIN_FAULTY_BINARY, box_.program());
    box_.WriteCatalogue({"[faq] Questions"});
  }

  BackgroundOptions Faulty(const std::string& plan) {
    BackgroundOptions options;
    options.environment = {"QUORIN_FAULT=" + plan};
    return options;
  }

  Sandbox box_;
};

TEST_F(LockAndPath, WithoutFlockTheRunWaitsForARecordLock) {
  // ENOLCK from flock; then also EINVAL for the record lock of an open file description, as a
  // kernel without those answers, leaving the process's record lock.
  for (const char* plan : {"flock:1:ENOLCK", "flock:1:ENOLCK,fcntl:1:EINVAL"}) {
    SCOPED_TRACE(plan);
    box_.Write("dest", "before\r\n");
    RecordLock held(box_.Path("dest"));
    Background run(box_, {"F", "dest"}, Faulty(plan));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(run.Finished()) << "the run appended while another held the file's lock";
    EXPECT_EQ(box_.Read("dest"), "before\r\n");
    held.Release();
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(box_.Read("dest"), "before\r\n[FAQ] Questions\r\n");
  }
}

TEST_F(LockAndPath, WithoutAnyLockTheRunAppendsUnlocked) {
  for (const char* plan : {"flock:1:ENOLCK,fcntl:1:ENOLCK", "flock:1:EINVAL,fcntl:1:ENOLCK"}) {
    SCOPED_TRACE(plan);
    box_.Write("dest", "before\r\n");
    Background run(box_, {"F", "dest"}, Faulty(plan));
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(box_.Read("dest"), "before\r\n[FAQ] Questions\r\n");
  }
}

TEST_F(LockAndPath, UnknownProgramPathIsLookedUpInPath) {
  // The caller's working folder holds a control file of its own, which must not be read.
  box_.MakeFolder("caller");
  box_.Write("caller/quorin.Ctl", CrLf({"MAILPATH /x/", "BASEPATH /x/", "[wrong] Caller's"}));
  box_.Write("caller/dest", "");
  BackgroundOptions options = Faulty("readlink:1:EACCES");
  options.workingFolder = box_.Path("caller");
  options.argv0 = "quorin";
  // Folders of the sandbox only: a quorin installed on this machine must not be the one found.
  box_.MakeFolder("elsewhere");
  const std::string elsewhere = box_.Path("elsewhere");
  options.environment.push_back("PATH=/nonexistent::" + box_.folder() + ":" + elsewhere);
  {
    SCOPED_TRACE("started through PATH");
    Background run(box_, {"F", "dest"}, options);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(box_.Read("caller/dest"), "[FAQ] Questions\r\n");
  }
  {
    SCOPED_TRACE("a name with a folder, from the working folder");
    box_.Write("caller/dest", "");
    BackgroundOptions relative = options;
    relative.argv0 = "../quorin";
    Background run(box_, {"F", "dest"}, relative);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(box_.Read("caller/dest"), "[FAQ] Questions\r\n");
  }
  {
    SCOPED_TRACE("not found in PATH");
    box_.Write("caller/dest", "");
    BackgroundOptions nowhere = options;
    nowhere.environment.back() = "PATH=/nonexistent:" + elsewhere;
    Background run(box_, {"F", "dest"}, nowhere);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open .CTL-file!\r\n");
    EXPECT_EQ(box_.Read("caller/dest"), "");
  }
}

}  // namespace
