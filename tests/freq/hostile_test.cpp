// quorin-freq on what a stranger may send: the request list's bytes are words at most, never
// a path or a shell word, bounded in number and size; nothing is written but its own folder
// and the response list; its old folders are cleaned.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;
using namespace std::string_literals;

// Sets a file's (or a link's own) times to two days ago.
void MakeOld(const std::string& path) {
  struct timespec times[2] = {{time(nullptr) - 2 * 24 * 60 * 60, 0}, {0, 0}};
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(FreqHostile, PathsShellWordsAndControlBytesAreNotOursAndReachNothing) {
  FreqBox box;
  box.WriteControl();
  box.Write("secret.txt", "not for callers\r\n");
  box.Request("FAQ.general/../../secret.txt\r\nFAQ.general.../secret\r\n../../secret.txt\r\n"
              "FAQ.\\secret\r\nFAQ.general.ho\x1burs\r\nFAQ\0.general\r\n"s
              "FAQ.$(touch${IFS}pwned).x\r\nFAQ.general;touch${IFS}pwned\r\nFAQ.`touch pwned`\r\n"
              "FAQ.-S.-C\r\n");
  Strings before = box.Tree();
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // Shell words are list and topic names quorin does not know, answered as such.
  EXPECT_EQ(box.SentNames(), (Strings{"X.TXT", "GENERAL_.LST", "_TOUCH.LST", "_C.TXT"})) << r.log;
  EXPECT_FALSE(box.Exists("pwned"));
  EXPECT_FALSE(box.Exists("tmp/pwned"));
  for (const std::string& p : box.Listed()) {
    std::string answer = box.Read(p.substr(box.folder().size() + 1));
    EXPECT_EQ(answer.find("not for callers"), std::string::npos) << p;
  }
  EXPECT_EQ(CountLines(r.log, "not a name of quorin's, left alone"), 6) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ.general.ho?urs: not a name"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ?.general: not a name"), 1) << r.log;
  // Nothing outside the private folder changed but the response list.
  Strings after = box.Tree();
  std::erase_if(after, [](const std::string& e) { return e.rfind("outb/139c0001.rsp", 0) == 0; });
  EXPECT_EQ(after, before);
}

TEST(FreqHostile, MegabyteLinesAndThousandsOfNamesAreCutAndCountedWithinTheLimit) {
  FreqBox box;
  box.WriteControl();
  std::string list = "FAQ" + std::string(3 * 1024 * 1024, 'X') + "\r\n";  // past what is read
  box.Request(list);
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
  EXPECT_EQ(CountLines(r.log, "the request list is longer than 1048576 bytes"), 1);
  EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
  EXPECT_LT(r.log.size(), 2000u);

  list.clear();
  for (int i = 0; i < 5000; ++i) {
    list += "FAQ.list" + std::to_string(i) + " !pw\r\n" + std::string(150, 'N') + "\n";
  }
  box.Request(list);
  r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
  EXPECT_EQ(box.Listed().size(), 10u);
  EXPECT_EQ(CountLines(r.log, "5000 names of quorin's, 10 answered, 0 failed, 4990 over the limit; "
                              "5000 names not quorin's"), 1) << r.log.substr(r.log.rfind("quorin-freq:"));
  EXPECT_LT(CountLines(r.log, "quorin-freq:"), 60);
}

TEST(FreqHostile, OldFoldersOfItsOwnAreRemovedAtStartAndNothingElse) {
  namespace fs = std::filesystem;
  FreqBox box;
  box.WriteControl();
  box.Request("FILES\n");
  for (const char* folder : {"tmp/quorin-freq.old111", "tmp/quorin-freq.new222", "tmp/other.old",
                             "keep"}) {
    fs::create_directories(box.Path(folder));
    box.Write(std::string(folder) + "/FAQ.TXT", "x");
  }
  // A link under an old name of its own is no folder of its own: neither it nor what it
  // points to is touched.
  fs::create_directory_symlink(box.Path("keep"), box.Path("tmp/quorin-freq.link33"));
  box.Write("tmp/quorin-freq.file44", "x");
  for (const char* old : {"tmp/quorin-freq.old111", "tmp/other.old", "keep",
                          "tmp/quorin-freq.link33", "tmp/quorin-freq.file44"}) {
    MakeOld(box.Path(old));
  }

  // Also a run with nothing to answer.
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(box.Exists("tmp/quorin-freq.old111"));
  EXPECT_EQ(CountLines(r.log, "removed 1 old folder in " + box.Path("tmp")), 1) << r.log;
  box.Request("FAQ\n");
  r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(box.Listed().size(), 1u);
  std::string made = box.Listed()[0].substr(box.Path("tmp/").size());
  made = made.substr(0, made.find('/'));
  Strings left = {"other.old", "quorin-freq.file44", "quorin-freq.link33", "quorin-freq.new222",
                  made};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(box.TemporaryFolders(), left);
  EXPECT_TRUE(box.Exists("keep/FAQ.TXT"));
  EXPECT_TRUE(box.Exists("tmp/quorin-freq.new222/FAQ.TXT"));
  EXPECT_EQ(CountLines(r.log, "removed"), 0) << r.log;
}

// A folder as a run makes it, named for the second it was made, with an answer in it; its
// own times set to `changed` seconds ago.
void RunsFolder(const FreqBox& box, const std::string& name, time_t changed) {
  std::filesystem::create_directories(box.Path("tmp/" + name));
  box.Write("tmp/" + name + "/FAQ.TXT", "x");
  struct timespec times[2] = {{time(nullptr) - changed, 0}, {time(nullptr) - changed, 0}};
  utimensat(AT_FDCWD, box.Path("tmp/" + name).c_str(), times, 0);
}

// The hour a folder was made in four digits of base 36, as a run names its folder.
std::string HourStamp(time_t when) {
  std::string stamp(4, '0');
  int64_t hours = when / 3600;
  for (int i = 3; i >= 0; --i, hours /= 36) stamp[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[hours % 36];
  return stamp;
}

// A run's folder made `secondsAgo`, with six characters of its own after the hour.
std::string NamedFor(time_t secondsAgo, const std::string& tail) {
  return "quorin-freq." + HourStamp(time(nullptr) - secondsAgo) + tail;
}

TEST(FreqHostile, AFolderWhoseNameSaysItIsYoungIsPassedOverAndOthersAreLookedAt) {
  const time_t day = 24 * 60 * 60;
  const struct {
    std::string name;
    time_t changed;  // seconds ago
    bool removed;
  } cases[] = {
      {NamedFor(60, "young1"), 2 * day, false},       // its name says a minute: not opened
      {NamedFor(2 * day, "old001"), 2 * day, true},  // its name and its times say old
      {NamedFor(2 * day, "busy01"), 60, false},      // named old, but changed a minute ago
      {NamedFor(-3 * day, "ahead1"), 2 * day, true},  // a name from ahead is not believed
      {"quorin-freq.1x.bad001", 2 * day, true},       // nor a name that says no time
  };
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ\n");
  for (const auto& c : cases) RunsFolder(box, c.name, c.changed);
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "removed 3 old folders in " + box.Path("tmp")), 1) << r.log;
  for (const auto& c : cases) EXPECT_EQ(box.Exists("tmp/" + c.name), !c.removed) << c.name;
  // The run's own folder is named for the hour it was made.
  ASSERT_EQ(box.Listed().size(), 1u);
  std::string made = box.Listed()[0].substr(box.Path("tmp/").size());
  made = made.substr(0, made.find('/'));
  EXPECT_EQ(made.size(), 12u + 4 + 6) << made;
  std::string hour = made.substr(12, 4);
  EXPECT_TRUE(hour == HourStamp(time(nullptr)) || hour == HourStamp(time(nullptr) - 60)) << made;
}

TEST(FreqHostile, AStartLooksAtAFewFoldersAndTheOldOnesAreAllRemovedInTime) {
  // 200 old folders of an older version's names: each start removes 64 of them at most.
  FreqBox box;
  box.WriteControl();
  box.Request("FILES\n");
  for (int i = 0; i < 200; ++i) RunsFolder(box, "quorin-freq.d" + std::to_string(100000 + i), 2 * 24 * 60 * 60);
  for (const char* removed : {"64 old folders", "64 old folders", "64 old folders", "8 old folders"}) {
    FreqResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, std::string("removed ") + removed + " in "), 1) << r.log;
  }
  EXPECT_EQ(box.TemporaryFolders(), Strings{});

  // Among 150 folders of runs still going whose names tell no time, which every start must
  // look at, ten old ones are all found in time: not always the same few are looked at.
  for (int i = 0; i < 150; ++i) RunsFolder(box, "quorin-freq.l" + std::to_string(100000 + i), 60);
  for (int i = 0; i < 10; ++i) RunsFolder(box, "quorin-freq.dead0" + std::to_string(i), 2 * 24 * 60 * 60);
  int starts = 0;
  while (box.TemporaryFolders().size() > 150u && starts < 60) {
    EXPECT_EQ(box.Run().exitCode, 0);
    ++starts;
  }
  EXPECT_EQ(box.TemporaryFolders().size(), 150u) << "after " << starts << " starts";
  for (const std::string& left : box.TemporaryFolders()) EXPECT_EQ(left.substr(0, 13), "quorin-freq.l");
}

TEST(FreqHostile, OldFoldersAnywhereInALongListingAreRemovedInTime) {
  // A start reads only the first few hundred names of a long listing, except a start now and
  // then, at random, which reads it whole: 1,500 young folders and 5 old ones among them.
  FreqBox box;
  box.WriteControl();
  box.Request("FILES\n");
  for (int i = 0; i < 1500; ++i) {
    std::string tail = "y";
    tail += std::to_string(10000 + i);
    std::filesystem::create_directory(box.Path("tmp/" + NamedFor(60, tail)));
  }
  for (int i = 0; i < 5; ++i) RunsFolder(box, "quorin-freq.dead0" + std::to_string(i), 2 * 24 * 60 * 60);
  int starts = 0;
  while (box.TemporaryFolders().size() > 1500u && starts < 300) {
    EXPECT_EQ(box.Run().exitCode, 0);
    ++starts;
  }
  EXPECT_EQ(box.TemporaryFolders().size(), 1500u) << "after " << starts << " starts";
}

TEST(FreqHostile, ATemporaryFolderBinkdCouldNotListFallsBackToTmp) {
  // $TMPDIR with a blank would give paths binkd cuts at the blank: /tmp is taken instead.
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ\n");
  std::string spaced = box.Path("tmp/with blank");
  mkdir(spaced.c_str(), 0700);
  FreqRunOptions options;
  options.temporaryFolder = spaced;
  FreqResult r = box.Run({}, options);
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(box.Listed().size(), 1u);
  std::string path = box.Listed()[0];
  EXPECT_EQ(path.rfind("/tmp/quorin-freq.", 0), 0u) << path;
  std::filesystem::remove_all(path.substr(0, path.rfind('/')));
}

}  // namespace
