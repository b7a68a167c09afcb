// Faults the system really gives the real program: a destination that is always full, a
// file-size limit smaller than the answer, and a closed standard output.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"
#include "tests/reliability/spawn.h"

namespace {

// SetUp gives the program a catalogue with one list, faq, and one topic, big. The document is long
// enough for a write to fail midway, and answer_ holds the full text expected for it, so a partial
// answer can be checked as a prefix.
class RealFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    box_.WriteCatalogue({"[faq] Frequently asked", "big big.txt A long document"});
    // At least 300000 bytes puts every limit tried below, up to 100000, inside the answer. The
    // numbered lines differ, so a skipped or repeated piece shows up in a comparison.
    for (int i = 0; big_.size() < 300000; ++i) big_ += "document line " + std::to_string(i) + "\r\n";
    box_.Write("docs/big.txt", big_);
    answer_ = CrLf({"BIG: A long document", "--------------------"}) + big_;
  }

  SpawnResult Run(const std::vector<std::string>& args, SpawnOptions options = {}) {
    options.workingFolder = box_.folder();
    return Spawn(box_.program(), args, options);
  }

  Sandbox box_;
  std::string big_;
  std::string answer_;
};

TEST_F(RealFaults, FullDeviceAsDestinationIsAnInputOutputError) {
  for (auto args : {std::vector<std::string>{"F", "/dev/full"},
                    std::vector<std::string>{"L", "/dev/full", "-S", "faq"},
                    std::vector<std::string>{"S", "/dev/full", "-S", "faq", "-C", "big"}}) {
    SCOPED_TRACE(args[0]);
    SpawnResult r = Run(args);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "I/O error\r\n");
  }
}

TEST_F(RealFaults, FullDeviceWithNothingToWriteEndsNormally) {
  // This replaces the catalogue from SetUp. F then has nothing to write, and /dev/full refuses
  // writes but not opening.
  box_.WriteCatalogue({"; no lists at all"});
  SpawnResult r = Run({"F", "/dev/full"});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
}

TEST_F(RealFaults, FileSizeLimitBelowTheAnswerIsAnInputOutputErrorAndKeepsThePriorText) {
  const std::string prior = "earlier answer\r\n";
  for (long limit : {0L, 16L, 100L, 65536L, 100000L}) {
    SCOPED_TRACE(limit);
    box_.Write("dest.txt", prior);
    SpawnOptions options;
    // The prior text is 16 bytes, so limit 0 is raised to 16, which leaves no room at all; 100
    // leaves 84 bytes. A limit under 16 would make the size check below fail on the prior text
    // alone.
    options.fileSizeLimit = limit < static_cast<long>(prior.size()) ? prior.size() : limit;
    SpawnResult r = Run({"S", box_.Path("dest.txt"), "-S", "faq", "-C", "big"}, options);
    std::string dest = box_.Read("dest.txt");
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process.
    EXPECT_EQ(r.signal, 0) << "the size limit must not kill the run";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "I/O error\r\n");
    // This has to end the test on failure: substr below throws when dest is shorter than the prior
    // text.
    ASSERT_EQ(dest.compare(0, prior.size(), prior), 0) << "prior content lost";
    EXPECT_LE(static_cast<long>(dest.size()), options.fileSizeLimit);
    std::string added = dest.substr(prior.size());
    EXPECT_EQ(answer_.compare(0, added.size(), added), 0) << "not the start of the answer";
  }
}

TEST_F(RealFaults, FileSizeLimitAboveTheAnswerDoesNotMatter) {
  const std::string prior = "earlier answer\r\n";
  box_.Write("dest.txt", prior);
  SpawnOptions options;
  // The last byte of the answer lands exactly on the limit, which the system still allows.
  options.fileSizeLimit = static_cast<long>(prior.size() + answer_.size());
  SpawnResult r = Run({"S", box_.Path("dest.txt"), "-S", "faq", "-C", "big"}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(box_.Read("dest.txt") == prior + answer_);
}

TEST_F(RealFaults, ClosedStandardOutputStillAnswersIntoTheDestination) {
  box_.Write("dest.txt", "old\r\n");
  SpawnOptions options;
  // With descriptor 1 closed, the next file the program opens can get that number, and text meant
  // for standard output would then go into it. Hence the control file and the document are
  // compared too.
  options.closeStandardOutput = true;
  const std::string control = box_.Read("quorin.Ctl");
  SpawnResult r = Run({"S", box_.Path("dest.txt"), "-S", "faq", "-C", "big"}, options);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(box_.Read("dest.txt") == "old\r\n" + answer_);
  EXPECT_EQ(box_.Read("quorin.Ctl"), control) << "the control file changed";
  EXPECT_TRUE(box_.Read("docs/big.txt") == big_) << "the document changed";
}

TEST_F(RealFaults, ClosedStandardOutputWithAFailureStillEndsWithCodeOne) {
  box_.Write("dest.txt", "old\r\n");
  const std::string control = box_.Read("quorin.Ctl");
  SpawnOptions options;
  options.closeStandardOutput = true;
  for (auto args : {std::vector<std::string>{"X", box_.Path("dest.txt")},
                    std::vector<std::string>{"F", box_.Path("missing.txt")},
                    std::vector<std::string>{"F", "/dev/full"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    SpawnResult r = Run(args, options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 1);
  }
  EXPECT_EQ(box_.Read("dest.txt"), "old\r\n") << "a message must not land in a file";
  EXPECT_EQ(box_.Read("quorin.Ctl"), control) << "a message must not land in the control file";
}

}  // namespace
