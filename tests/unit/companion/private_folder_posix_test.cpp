// The companions' POSIX private folders: the folder they go under, and their removal, which
// takes what is in one of this user's folders and never what a link in it or to it names.
#include "companion/private_folder_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A folder with a blank in it would break into two words on quorin's command line, and a relative
// one would depend on the working folder, so both fall back to /tmp. A lone "/" keeps its slash,
// since without it nothing would be left.
TEST(TemporaryBase, TmpdirOnlyWhenItCanBeOneOfQuorinsWordsAndWithoutItsTrailingSlash) {
  const struct {
    const char* tmpdir;  // nullptr: not set
    std::string base;
  } cases[] = {
      {"/var/spool/q", "/var/spool/q"},   {"/var/spool/q/", "/var/spool/q"},
      {"/var/spool/q//", "/var/spool/q"}, {"/", "/"},
      {"spool/q", "/tmp"},                {"", "/tmp"},
      {"/var/my spool", "/tmp"},          {"/var/my\tspool", "/tmp"},
      {nullptr, "/tmp"},
  };
  const char* before = getenv("TMPDIR");
  // Copied before the first setenv, which may change or free the string getenv pointed to.
  // Afterwards the pointer serves only to tell a variable that was unset from one that was empty.
  std::string saved = before != nullptr ? before : "";
  for (const auto& c : cases) {
    // The null row needs its own text, as a std::string or a stream must not be given a null char
    // pointer.
    SCOPED_TRACE(c.tmpdir != nullptr ? c.tmpdir : "(not set)");
    if (c.tmpdir != nullptr) {
      setenv("TMPDIR", c.tmpdir, 1);
    } else {
      unsetenv("TMPDIR");
    }
    EXPECT_EQ(TemporaryBase(), c.base);
  }
  // 201 characters, absolute and without a blank, so only the length can be the reason for the
  // fallback.
  setenv("TMPDIR", ("/" + std::string(200, 'q')).c_str(), 1);  // too long for quorin's word
  EXPECT_EQ(TemporaryBase(), "/tmp");
  // The environment belongs to the whole process; left changed, it would reach the tests that run
  // after this one.
  if (before != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// Each test works in a fresh box. The folder "outside" and its file "keep" stand next to the
// folder being removed and show whether a removal followed a link out of it.
class RemoveOwnFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "qfolderXXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer; box_ is set only once that has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    box_ = pattern;
    ASSERT_EQ(mkdir(Path("outside").c_str(), 0700), 0);
    Write("outside/keep", "the neighbour's");
  }
  void TearDown() override { std::system(("rm -rf '" + box_ + "'").c_str()); }
  std::string Path(const std::string& name) const { return box_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next step.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  bool Exists(const std::string& name) const {
    // lstat looks at the link itself. With stat, a link left behind after its target had gone
    // would count as missing.
    struct stat info;
    return lstat(Path(name).c_str(), &info) == 0;
  }
  std::string box_;
};

TEST_F(RemoveOwnFolderTest, ItsFilesAndLinksGoButNothingALinkNames) {
  ASSERT_EQ(mkdir(Path("private").c_str(), 0700), 0);
  Write("private/answer", "quorin's");
  ASSERT_EQ(symlink(Path("outside").c_str(), Path("private/to-folder").c_str()), 0);
  ASSERT_EQ(symlink(Path("outside/keep").c_str(), Path("private/to-file").c_str()), 0);
  FolderRemoval removal = RemoveOwnFolder(Path("private"));
  // kNo says the folder was not held back, and error 0 that its removal then succeeded; both are
  // needed to mean gone.
  EXPECT_EQ(removal.left, FolderLeft::kNo);
  EXPECT_EQ(removal.error, 0);
  EXPECT_FALSE(Exists("private"));
  EXPECT_TRUE(Exists("outside/keep"));
}

TEST_F(RemoveOwnFolderTest, ALinkToAFolderOrAFileIsLeftAndSoIsWhatItNames) {
  ASSERT_EQ(symlink(Path("outside").c_str(), Path("link").c_str()), 0);
  Write("file", "not a folder");
  // The link names a folder of this very user, so it is being a link, not ownership, that must
  // stop the removal.
  for (const char* name : {"link", "file"}) {
    SCOPED_TRACE(name);
    FolderRemoval removal = RemoveOwnFolder(Path(name));
    EXPECT_EQ(removal.left, FolderLeft::kNotAFolder);
    EXPECT_TRUE(Exists(name));
  }
  EXPECT_TRUE(Exists("outside/keep"));
}

TEST_F(RemoveOwnFolderTest, AFolderInsideIsLeftAndTheFailedRemovalSaid) {
  ASSERT_EQ(mkdir(Path("private").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(Path("private/inner").c_str(), 0700), 0);
  Write("private/answer", "quorin's");
  FolderRemoval removal = RemoveOwnFolder(Path("private"));
  EXPECT_EQ(removal.left, FolderLeft::kNo);
  // POSIX lets rmdir report a folder that is not empty with either code. The removal does not
  // descend: the plain file goes, "inner" stays and keeps its parent.
  EXPECT_TRUE(removal.error == ENOTEMPTY || removal.error == EEXIST) << removal.error;
  EXPECT_FALSE(Exists("private/answer"));
  EXPECT_TRUE(Exists("private/inner"));
}

TEST_F(RemoveOwnFolderTest, AnotherUsersFolderIsLeftWhole) {
  // Root could delete this folder whatever its mode, so only the check of the owner can keep it
  // whole.
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  ASSERT_EQ(mkdir(Path("theirs").c_str(), 0755), 0);
  Write("theirs/answer", "theirs");
  ASSERT_EQ(chown(Path("theirs").c_str(), 65534, 65534), 0);
  FolderRemoval removal = RemoveOwnFolder(Path("theirs"));
  EXPECT_EQ(removal.left, FolderLeft::kAnotherUsers);
  EXPECT_EQ(removal.owner, 65534u);
  EXPECT_TRUE(Exists("theirs/answer"));
}

}  // namespace
