// quorin-freq through the real programs, where a plausible mistake once went unseen: names that
// only begin with the stem, the longest name answered, the devices no sent name may be, the time
// left for the last runs of a list, and old private folders of other users.
#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

TEST(FreqGaps, ANameThatOnlyBeginsWithTheStemIsNotOurs) {
  FreqBox box;
  box.WriteControl();
  box.Request("FAQUIZ.ZIP\r\nFAQAB\r\nFAQ_.general\r\nfaq\r\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.SentNames(), Strings{"FAQ.TXT"}) << r.log;
  for (const char* name : {"FAQUIZ.ZIP", "FAQAB", "FAQ_.general"}) {
    EXPECT_EQ(CountLines(r.log, std::string(name) + ": not a name of quorin's, left alone"), 1)
        << r.log;
  }
}

TEST(FreqGaps, ANameOfTheLongestLengthIsAnsweredAndOneLongerIsNot) {
  const std::string head = "FAQ.general.";
  const std::string longest = head + std::string(128 - head.size(), 'h');
  const std::string over = head + std::string(129 - head.size(), 'h');
  FreqBox box;
  box.WriteControl();
  box.Request(longest + "\r\n" + over + "\r\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(box.SentNames(), Strings{"HHHHHHHH.TXT"}) << r.log;
  // quorin's own answer: the topic is not there, and the caller learns so (the dos profile's
  // quorin cuts its command tail, so how much of the topic it names depends on the folder).
  std::string sent = box.Read(box.Listed()[0].substr(box.folder().size() + 1));
  EXPECT_EQ(sent.rfind("Topic 'HHHHHHHH", 0), 0u) << sent;
  EXPECT_NE(sent.find("' not found!\r\n"), std::string::npos) << sent;
  EXPECT_EQ(CountLines(r.log, over.substr(0, 128) + "...: not a name of quorin's"), 1) << r.log;
}

TEST(FreqGaps, NoSentNameIsADeviceOfDosOrWindows) {
  // Each device, also in another case and with the extension it is sent with.
  const char* const devices[] = {"con", "prn", "aux", "nul", "COM1", "com9", "LPT1", "lpt9"};
  std::string list;
  for (const char* device : devices) list += std::string("FAQ.") + device + "\r\n";
  FreqBox box;
  box.WriteControl();
  box.Request(list);
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Strings sent = box.SentNames();
  ASSERT_EQ(sent.size(), std::size(devices)) << r.log;
  for (const std::string& name : sent) {
    std::string stem = name.substr(0, name.find('.'));
    for (const char* device : devices) {
      std::string upper;
      for (const char* c = device; *c != '\0'; ++c) upper += static_cast<char>(toupper(*c));
      EXPECT_NE(stem, upper) << name << " is the device " << device;
    }
  }
}

// A stand-in for quorin that answers at once, but never ends for a list named "slow".
const char* const kSlowStandIn =
    "#!/bin/sh\ncase \"$*\" in *slow*) exec sleep 60 ;; esac\nexit 0\n";

TEST(FreqGaps, TheLastRunsOfAListGetOnlyTheTimeLeftOfTheRunsTwoMinutes) {
  FreqBox box(QUORIN_FREQ_FAULTY_BINARY);
  box.WriteControl();
  WriteStandIn(box, "stand-in", kSlowStandIn);
  box.Request("FAQ\r\nFAQ.slow\r\nFAQ.slower\r\n");
  // When the first answer's file is made, the clocks move on 115 of the run's 120 seconds: the
  // next quorin may take what is left, not its own 30, and the one after has nothing left.
  FreqRunOptions options;
  options.environment = {"QUORIN_COMPANION_FAULT=open:1:ahead115@/FAQ.TXT",
                         "QUORIN_COMPANION_FAULT_LOG=" + box.Path("faults")};
  FreqResult r = box.Run({"--quorin", box.Path("stand-in"), box.Path("outb/139c0001.srf")},
                         options);
  EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ: quorin F, sent as FAQ.TXT"), 1) << r.log;
  // At most the 5 seconds left (less by the time the first answer took).
  const std::string given = "FAQ.slow: not answered, quorin L -S slow did not end within ";
  size_t at = r.log.find(given);
  ASSERT_NE(at, std::string::npos) << r.log;
  int seconds = atoi(r.log.c_str() + at + given.size());
  EXPECT_GE(seconds, 1) << r.log;
  EXPECT_LE(seconds, 5) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ.slower: not answered, the run's 120 seconds are up"), 1)
      << r.log;
  EXPECT_EQ(box.SentNames(), Strings{"FAQ.TXT"});
}

// A private folder as an earlier run left it, last changed two days ago.
void OldFolder(const FreqBox& box, const std::string& name, uid_t owner) {
  std::filesystem::create_directories(box.Path("tmp/" + name));
  box.Write("tmp/" + name + "/ABOUT.TXT", "an answer\r\n");
  ASSERT_EQ(chown(box.Path("tmp/" + name + "/ABOUT.TXT").c_str(), owner, owner), 0);
  ASSERT_EQ(chown(box.Path("tmp/" + name).c_str(), owner, owner), 0);
  struct timespec old[2] = {{time(nullptr) - 2 * 24 * 3600, 0}, {time(nullptr) - 2 * 24 * 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, box.Path("tmp/" + name).c_str(), old, 0), 0);
}

TEST(FreqGaps, RunAsRootItRemovesOnlyItsOwnOldFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ\r\n");
  OldFolder(box, "quorin-freq.other1", 65534);
  OldFolder(box, "quorin-freq.mine01", 0);
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(box.Exists("tmp/quorin-freq.other1/ABOUT.TXT")) << r.log;
  EXPECT_FALSE(box.Exists("tmp/quorin-freq.mine01")) << r.log;
  EXPECT_EQ(CountLines(r.log, "removed 1 old folder in "), 1) << r.log;
}

}  // namespace
