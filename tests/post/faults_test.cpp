// quorin-post over the fault injector of the companions' host: killed or failing at every call
// of a run that writes, flushes or names, then run again. Each due posting is in exactly one
// packet, never twice, never lost; the state is never ahead of the packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/post/post_harness.h"

namespace fs = std::filesystem;

namespace {

// The calls that write, flush or name, and those around them.
const char* const kKinds[] = {"open", "write", "fsync", "fchmod", "close",
                              "rename", "renamenoreplace", "unlink", "readdir"};
constexpr int kMostCalls = 80;

const std::vector<std::string> kPosts = {"POSTSIZE 1024", "POST fido.rules 1 S general rules",
                                         "POST cat 1 F"};
constexpr size_t kMessagesPerRun = 4;  // three parts and the catalogue

// How often each message (area and subject) was posted over all packets.
std::map<std::string, int> Posted(const PostBox& box) {
  std::map<std::string, int> count;
  for (const PostedMessage& m : box.AllMessages()) ++count[m.area + " " + m.subject];
  return count;
}

struct Sweep {
  int runs = 0;        // runs with the fault hit
  int duplicates = 0;  // messages posted more than once
  int lost = 0;        // messages not posted
};

// One run with the fault, one without: the second leaves each posting exactly once, a third
// posts nothing.
void RunWithFault(const std::string& fault, bool* hit, Sweep* sweep, const std::string& what) {
  PostBox box(QUORIN_POST_FAULTY_BINARY);
  box.WriteControl(kPosts);
  std::string log = box.Path("tmp/faults.log");
  PostResult faulty = box.Run({"--now"}, {"QUORIN_COMPANION_FAULT=" + fault,
                                          "QUORIN_COMPANION_FAULT_LOG=" + log});
  *hit = box.Exists("tmp/faults.log");
  if (!*hit) return;
  ++sweep->runs;
  if (faulty.signal == 0) {
    EXPECT_TRUE(faulty.exitCode == 0 || faulty.exitCode == 1) << what << faulty.log;
  }
  // Never ahead: whatever the state calls posted is in a packet already.
  std::string state = box.Exists("out/quorin-post.state") ? box.Read("out/quorin-post.state") : "";
  for (size_t at = state.find("posted\t"); at != std::string::npos;
       at = state.find("posted\t", at + 1)) {
    std::string name = state.substr(at + 18, 12);
    EXPECT_TRUE(box.Exists("out/" + name)) << what << ": the state names " << name;
  }
  for (size_t at = state.find("pending\t"); at != std::string::npos;
       at = state.find("pending\t", at + 1)) {
    std::string temporary = state.substr(at + 19, 12), name = state.substr(at + 32, 12);
    EXPECT_TRUE(box.Exists("out/" + temporary) || box.Exists("out/" + name))
        << what << ": the state records " << temporary << " as written";
  }
  PostResult again = box.Run();
  EXPECT_EQ(again.exitCode, 0) << what << again.log;
  std::map<std::string, int> posted = Posted(box);
  EXPECT_EQ(posted.size(), kMessagesPerRun) << what << faulty.log << again.log;
  for (const auto& [message, times] : posted) {
    EXPECT_EQ(times, 1) << what << ": " << message;
    if (times > 1) ++sweep->duplicates;
  }
  if (posted.size() < kMessagesPerRun) sweep->lost += static_cast<int>(kMessagesPerRun - posted.size());
  for (const std::string& name : box.OutNames()) {
    EXPECT_FALSE(name.ends_with(".tmp") || name.ends_with(".new")) << what << ": " << name;
  }
  PostResult third = box.Run();
  EXPECT_EQ(CountLines(third.log, "0 postings written"), 1) << what << third.log;
}

void SweepEvery(const char* what, Sweep* sweep) {
  for (const char* kind : kKinds) {
    for (int n = 1; n <= kMostCalls; ++n) {
      std::string fault = std::string(kind) + ":" + std::to_string(n) + ":" + what;
      bool hit = false;
      RunWithFault(fault, &hit, sweep, fault + ": ");
      if (!hit) break;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(PostFaults, KilledAtAnyCallTheNextRunLeavesEachPostingExactlyOnce) {
  Sweep sweep;
  SweepEvery("kill", &sweep);
  EXPECT_GT(sweep.runs, 20);
  EXPECT_EQ(sweep.duplicates, 0);
  EXPECT_EQ(sweep.lost, 0);
  RecordProperty("kills", sweep.runs);
  printf("post kills: %d runs killed, 2 postings (%zu messages) each, duplicates %d, lost %d\n",
         sweep.runs, kMessagesPerRun, sweep.duplicates, sweep.lost);
}

TEST(PostFaults, AFailedWriteFlushOrNameNeverPostsTwiceNorLosesAPosting) {
  Sweep sweep;
  SweepEvery("EIO", &sweep);
  EXPECT_GT(sweep.runs, 20);
  EXPECT_EQ(sweep.duplicates, 0);
  EXPECT_EQ(sweep.lost, 0);
  printf("post failures: %d runs failed, duplicates %d, lost %d\n", sweep.runs, sweep.duplicates,
         sweep.lost);
}

// The kills the design names, one by one: after the packet is written, after the state records
// it, after naming.
TEST(PostFaults, KilledAfterWritingAfterRecordingOrAfterNamingOnePacketInTheEnd) {
  struct Case {
    const char* fault;
    const char* left;  // what the killed run leaves in out/
  } cases[] = {
      {"open:1:kill@state.new", ".tmp"},       // the packet written, not recorded
      {"renamenoreplace:1:kill@.pkt", ".tmp"},  // recorded, not named
      {"rename:2:kill@quorin-post.state", ".pkt"},  // named, not recorded as posted
  };
  for (const Case& c : cases) {
    PostBox box(QUORIN_POST_FAULTY_BINARY);
    box.WriteControl(kPosts);
    PostResult killed = box.Run({"--now"}, {std::string("QUORIN_COMPANION_FAULT=") + c.fault});
    EXPECT_EQ(killed.signal, 9) << c.fault << killed.log;
    int left = 0;
    for (const std::string& name : box.OutNames()) left += name.ends_with(c.left);
    EXPECT_EQ(left, 1) << c.fault;
    PostResult again = box.Run();
    EXPECT_EQ(again.exitCode, 0) << again.log;
    EXPECT_EQ(box.Packets().size(), 1u) << c.fault;
    std::map<std::string, int> posted = Posted(box);
    EXPECT_EQ(posted.size(), kMessagesPerRun) << c.fault;
    for (const auto& [message, times] : posted) EXPECT_EQ(times, 1) << c.fault << message;
  }
}

}  // namespace
