// A request is never lost and never answered twice: a crash between the replies and the marks
// gives one duplicate at most, two robots started together answer each request once, and a
// folder of 200 requests is answered whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

// Requests from `count` different nodes (the flood guard counts per address), numbered from 2.
void WriteRequests(const RobotBox& box, int count) {
  for (int i = 0; i < count; ++i) {
    MsgFields fields;
    fields.from = "User " + std::to_string(i);
    fields.subject = "request " + std::to_string(i);
    std::string origin = "2:5021/" + std::to_string(i + 1);
    fields.text = NetmailText(origin, "2:5020/2", {"S general hours"},
                            origin + " " + std::to_string(10000000 + i));
    box.Message(static_cast<uint32_t>(i + 2), fields);
  }
}

// How many replies answer each request, by the REPLY kludge.
std::map<std::string, int> RepliesPerRequest(const RobotBox& box) {
  std::map<std::string, int> count;
  for (const std::string& name : box.MailNames()) {
    if (name.find(".msg") == std::string::npos) continue;
    Msg m = ReadMsg(box.Read("mail/" + name));
    if (m.from != "FAQ") continue;
    for (const std::string& k : m.kludges) {
      if (k.rfind("REPLY: ", 0) == 0) ++count[k.substr(7)];
    }
  }
  return count;
}

int Marked(const RobotBox& box, int count) {
  int marked = 0;
  for (int i = 0; i < count; ++i) {
    if (ReadMsg(box.Mail(static_cast<uint32_t>(i + 2))).attribute & 0x0004) ++marked;
  }
  return marked;
}

// How many requests have `copies` replies.
int RequestsWith(const std::map<std::string, int>& replies, int copies) {
  int count = 0;
  for (const auto& [msgid, n] : replies) count += n == copies ? 1 : 0;
  return count;
}

TEST(RobotSafety, ACrashBetweenTheRepliesAndTheMarksGivesOneDuplicateAtMost) {
  // The first group is one reply, the second two: killed right before the second group's first
  // mark, with that reply named and the next one written under its temporary name.
  RobotBox crashing(QUORIN_ROBOT_FAULTY_BINARY);
  crashing.SetEnv("QUORIN_COMPANION_FAULT", "pwrite:2:kill@.msg");
  crashing.WriteControl();
  WriteRequests(crashing, 3);
  RobotResult crashed = crashing.Run();
  ASSERT_EQ(crashed.signal, 9) << crashed.log;
  std::map<std::string, int> afterCrash = RepliesPerRequest(crashing);
  EXPECT_EQ(afterCrash.size(), 2u);
  EXPECT_EQ(Marked(crashing, 3), 1);

  // The real robot in the same folder: answers again, once, without replacing the replies.
  std::filesystem::copy_file(QUORIN_ROBOT_BINARY, crashing.Path("quorin-robot"),
                             std::filesystem::copy_options::overwrite_existing);
  crashing.SetEnv("QUORIN_COMPANION_FAULT", "");
  std::map<std::string, std::string> before;
  for (const std::string& name : crashing.MailNames()) before[name] = crashing.Read("mail/" + name);
  RobotResult second = crashing.Run();
  EXPECT_EQ(second.exitCode, 0) << second.log;
  for (const auto& [name, bytes] : before) {
    if (name.find(".msg") != std::string::npos && std::stoi(name) > 4) {
      EXPECT_EQ(crashing.Read("mail/" + name), bytes) << name << " was replaced";
    }
  }
  // The reply the crash caught between its name and its mark is sent twice, nothing else; the
  // one left under a temporary name is gone.
  std::map<std::string, int> replies = RepliesPerRequest(crashing);
  EXPECT_EQ(RequestsWith(replies, 1), 2);
  EXPECT_EQ(RequestsWith(replies, 2), 1);
  for (const std::string& name : crashing.MailNames()) {
    EXPECT_TRUE(name.find(".tmp") == std::string::npos) << name;
  }
  EXPECT_EQ(Marked(crashing, 3), 3);
  RobotResult third = crashing.Run();
  EXPECT_EQ(RepliesPerRequest(crashing), replies);
  EXPECT_EQ(CountLines(third.log, "0 answered"), 1) << third.log;
}

TEST(RobotSafety, AGroupOpenForAFewSecondsIsClosedSoThatAKillCostsLittle) {
  // Groups of one reply, then two, then four from the fourth request on. The clock leaps a day
  // once quorin has answered the fifth (its answer read back), and the run is killed as quorin
  // starts for the sixth: the group open for so long was closed, the fourth and fifth marked.
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.SetEnv("QUORIN_COMPANION_FAULT", "open:10:leap@/answer,spawn:6:kill");
  box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
  box.WriteControl();
  WriteRequests(box, 10);
  RobotResult killed = box.Run();
  ASSERT_EQ(killed.signal, 9) << killed.log;
  EXPECT_EQ(CountLines(box.Read("faults"), "open 10 leap"), 1) << box.Read("faults");
  EXPECT_EQ(Marked(box, 10), 5) << killed.log;
  EXPECT_EQ(RepliesPerRequest(box).size(), 5u);
}

TEST(RobotSafety, TwoRobotsStartedTogetherAnswerEachRequestOnce) {
  for (int round = 0; round < 3; ++round) {
    RobotBox box;
    box.WriteControl();
    WriteRequests(box, 40);
    pid_t a = box.Start();
    pid_t b = box.Start();
    RobotResult ra = RobotBox::Finish(a);
    RobotResult rb = RobotBox::Finish(b);
    EXPECT_EQ(ra.exitCode, 0);
    EXPECT_EQ(rb.exitCode, 0);
    std::map<std::string, int> replies = RepliesPerRequest(box);
    EXPECT_EQ(replies.size(), 40u) << "round " << round;
    for (const auto& [msgid, n] : replies) EXPECT_EQ(n, 1) << msgid;
    EXPECT_EQ(Marked(box, 40), 40);
  }
}

TEST(RobotSafety, TwoHundredRequestsAreAnsweredInOneRun) {
  RobotBox box;
  box.WriteControl();
  WriteRequests(box, 200);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
  std::map<std::string, int> replies = RepliesPerRequest(box);
  EXPECT_EQ(replies.size(), 200u);
  for (const auto& [msgid, n] : replies) EXPECT_EQ(n, 1) << msgid;
  EXPECT_EQ(Marked(box, 200), 200);
  // Replies 202 to 401, each to the requester it answers, in order.
  for (int i = 0; i < 200; i += 37) {
    Msg reply = ReadMsg(box.Mail(static_cast<uint32_t>(202 + i)));
    EXPECT_EQ(reply.to, "User " + std::to_string(i));
    EXPECT_EQ(reply.destNode, i + 1);
  }
  EXPECT_EQ(CountLines(r.log, "200 messages scanned, 200 answered with 200 replies"), 1);
}

}  // namespace
