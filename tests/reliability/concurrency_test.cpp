// Many runs appending to one destination at the same moment: none of the answers may be lost,
// cut or interleaved with another, and the character 26 at the end of the old text goes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/reliability/spawn.h"

namespace {

TEST(ConcurrentRuns, FiftyAppendsToOneDestinationKeepEveryAnswerWhole) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "big big.txt A document of many lines"});
  // Large enough to take several writes per run, so that interleaving would show.
  std::string document;
  for (int i = 0; i < 3000; ++i) document += "line " + std::to_string(i) + " of the document\r\n";
  box.Write("docs/big.txt", document);
  const std::string answer =
      CrLf({"BIG: A document of many lines", "--------------------"}) + document;
  const std::string prior = "earlier text\r\nmore of it\r\n";
  constexpr int kRuns = 50;
  constexpr int kRounds = 3;

  for (int round = 0; round < kRounds; ++round) {
    box.Write("dest.txt", prior + "\x1a");
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
      children.push_back(
          Start(box.program(), {"S", box.Path("dest.txt"), "-S", "faq", "-C", "big"}));
    }
    for (pid_t child : children) {
      SpawnResult result = Wait(child);
      ASSERT_EQ(result.signal, 0) << "round " << round;
      ASSERT_EQ(result.exitCode, 0) << "round " << round;
    }
    std::string after = box.Read("dest.txt");
    std::string expected = prior;
    for (int i = 0; i < kRuns; ++i) expected += answer;
    ASSERT_EQ(after.size(), expected.size()) << "round " << round;
    ASSERT_TRUE(after == expected) << "round " << round << ": answers interleaved or damaged";
  }
}

}  // namespace
