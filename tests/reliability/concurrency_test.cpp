// Many runs appending to one destination at the same moment: none of the answers may be lost,
// cut or interleaved with another, and the character 26 at the end of the old text goes once;
// and a run waits for another process's lock on the destination.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/reliability/spawn.h"

namespace {

TEST(ConcurrentRuns, FiftyAppendsToOneDestinationKeepEveryAnswerWhole) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "big big.txt A document of many lines"});
  // Many lines, so that a run whose answer went out piece by piece would show interleaving.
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

// Another process's flock on the destination: a reader's shared lock and a writer's exclusive
// one both keep a run from appending until they are let go. (The fifty runs above cannot show a
// shared lock taken for an exclusive one: each answer is one write, which O_APPEND never
// interleaves.)
TEST(ConcurrentRuns, ARunWaitsWhileAnotherHoldsTheDestinationsLock) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  for (auto [operation, holder] : {std::pair{LOCK_SH, "a reader"}, {LOCK_EX, "a writer"}}) {
    SCOPED_TRACE(holder);
    box.Write("dest", "before\r\n");
    int held = open(box.Path("dest").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, operation), 0);
    Background run(box, {"F", "dest"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(run.Finished()) << "the run appended while " << holder << " held the lock";
    EXPECT_EQ(box.Read("dest"), "before\r\n");
    close(held);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(box.Read("dest"), "before\r\n[FAQ] Questions\r\n");
  }
}

}  // namespace
