// quorin-post's folder and lock: only a folder of the user running, not a link, not one every
// user may write; a lock held by another run is waited for, boundedly, and said.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/post/post_harness.h"

namespace fs = std::filesystem;

namespace {

// Each case spoils a fresh box through its make function once the control file is written, so the
// run fails for that one reason: exit code 1 and the case's text once in the log.
TEST(PostFolder, ALinkAMissingFolderOrOneEveryUserMayWriteIsNotPostedInto) {
  struct Case {
    const char* name;
    void (*make)(const PostBox& box);
    const char* said;
  } cases[] = {
      {"link",
       [](const PostBox& box) {
         // The empty folder has to go first, because a link cannot be created under a name that is
         // taken.
         fs::remove(box.Path("out"));
         fs::create_directories(box.Path("elsewhere"));
         fs::create_directory_symlink(box.Path("elsewhere"), box.Path("out"));
       },
       "cannot post into"},
      {"missing", [](const PostBox& box) { fs::remove(box.Path("out")); },
       "No such file or directory"},
      {"everyone's", [](const PostBox& box) { chmod(box.Path("out").c_str(), 0777); },
       "every user may write the folder"},
      {"lock link",
       [](const PostBox& box) {
         // The link's target does not exist. A run that opened the lock through the link with
         // O_CREAT would create elsewhere-lock, which is looked for after the run.
         fs::create_symlink(box.Path("elsewhere-lock"), box.Path("out/quorin-post.lock"));
       },
       "cannot lock"},
  };
  for (const Case& c : cases) {
    PostBox box;
    box.WriteControl({"POST a 1 F"});
    c.make(box);
    PostResult run = box.Run({"--now"});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(CountLines(run.log, c.said), 1) << c.name << ": " << run.log;
    EXPECT_FALSE(box.Exists("elsewhere/quorin-post.state")) << c.name;
    EXPECT_FALSE(box.Exists("elsewhere-lock")) << c.name;
    if (box.Exists("out") && !fs::is_symlink(box.Path("out"))) {
      EXPECT_TRUE(box.Packets().empty()) << c.name;
    }
  }
}

TEST(PostFolder, RootDoesNotPostIntoAnotherUsersFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  PostBox box;
  box.WriteControl({"POST a 1 F"});
  // Any user id other than root's serves here; the run keeps root's.
  ASSERT_EQ(chown(box.Path("out").c_str(), 65534, 65534), 0);
  PostResult run = box.Run({"--now"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(CountLines(run.log, "the folder belongs to another user"), 1) << run.log;
  EXPECT_TRUE(box.OutNames().empty());
}

TEST(PostLock, ARunWaitsForTheOneHoldingTheLockAndSaysSo) {
  PostBox box;
  box.WriteControl({"POST a 1 F"});
  ASSERT_EQ(box.Run({"--plan"}).exitCode, 0);
  // O_CREAT makes the lock file if the plan left none. O_CLOEXEC matters: a flock lasts until
  // every descriptor of the same open is closed, so a program started by the run that inherited
  // this one would keep the lock after the thread's close.
  int handle = open(box.Path("out/quorin-post.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(flock(handle, LOCK_EX), 0);
  // Let go after two seconds; the run waits up to sixty.
  std::thread release([handle] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    close(handle);
  });
  PostResult run = box.Run({"--now"});
  // Joined before the checks, since an ASSERT that fails returns from the test and destroying a
  // thread still joinable ends the whole program.
  release.join();
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(CountLines(run.log, "waiting for another quorin-post run to end"), 1) << run.log;
  EXPECT_EQ(box.AllMessages().size(), 1u);
  struct stat info;
  ASSERT_EQ(stat(box.Path("out/quorin-post.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
