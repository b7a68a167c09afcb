// A request is never lost and never answered twice: a crash between a group's names and its
// marks doubles that group's replies at most, two robots started together answer each request once, and a
// folder of 200 requests is answered whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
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

TEST(RobotSafety, ACrashInsideAGroupDoublesThatGroupsUnmarkedRepliesAtMostAndLosesNothing) {
  // Groups of 1, 2, 4, 8, 16, then 32 replies: each group's replies are all named before the
  // first of its marks. Killed at a mark or a name, the run leaves the group's replies named
  // but their requests unmarked: the next run answers those again, and nothing else.
  struct Crash {
    int requests;
    const char* fault;
    int marked;   // requests marked when the run died
    int doubled;  // requests answered twice in the end
  };
  const Crash crashes[] = {
      {3, "pwrite:2:kill@.msg", 1, 2},     // before the first mark of the group of two
      {20, "pwrite:8:kill@.msg", 7, 8},    // before the first mark of the group of eight
      {20, "pwrite:12:kill@.msg", 11, 4},  // halfway through its marks
      {20, "link:5:kill", 3, 1},           // the second name of the group of four
      {100, "pwrite:32:kill@.msg", 31, 32},  // the first group of 32, named, none marked
  };
  for (const Crash& c : crashes) {
    SCOPED_TRACE(std::to_string(c.requests) + " requests, " + c.fault);
    RobotBox crashing(QUORIN_ROBOT_FAULTY_BINARY);
    crashing.SetEnv("QUORIN_COMPANION_FAULT", c.fault);
    crashing.WriteControl();
    WriteRequests(crashing, c.requests);
    RobotResult crashed = crashing.Run();
    ASSERT_EQ(crashed.signal, 9) << crashed.log;
    EXPECT_EQ(Marked(crashing, c.requests), c.marked);

    // The real robot in the same folder: answers again, once, without replacing the replies.
    std::filesystem::copy_file(QUORIN_ROBOT_BINARY, crashing.Path("quorin-robot"),
                               std::filesystem::copy_options::overwrite_existing);
    crashing.SetEnv("QUORIN_COMPANION_FAULT", "");
    std::map<std::string, std::string> before;
    for (const std::string& name : crashing.MailNames()) {
      before[name] = crashing.Read("mail/" + name);
    }
    RobotResult second = crashing.Run();
    EXPECT_EQ(second.exitCode, 0) << second.log;
    for (const auto& [name, bytes] : before) {
      if (name.find(".msg") != std::string::npos && std::stoi(name) > c.requests + 1) {
        EXPECT_EQ(crashing.Read("mail/" + name), bytes) << name << " was replaced";
      }
    }
    std::map<std::string, int> replies = RepliesPerRequest(crashing);
    EXPECT_EQ(replies.size(), static_cast<size_t>(c.requests)) << "a request was lost";
    EXPECT_EQ(RequestsWith(replies, 2), c.doubled);
    EXPECT_EQ(RequestsWith(replies, 1), c.requests - c.doubled);
    for (const std::string& name : crashing.MailNames()) {
      EXPECT_TRUE(name.find(".tmp") == std::string::npos) << name;
    }
    EXPECT_EQ(Marked(crashing, c.requests), c.requests);
    RobotResult third = crashing.Run();
    EXPECT_EQ(RepliesPerRequest(crashing), replies);
    EXPECT_EQ(CountLines(third.log, "0 answered"), 1) << third.log;
  }
}

// What a power cut would keep, read from the robot's own calls as strace shows them (-y gives
// each handle's path): a reply's name may be given only once its file is flushed, and a
// request may be marked only once every name given so far and the record's lines that watch
// them are flushed; every mark is flushed before the run ends. Nothing flushes the whole file
// system, and the folder is flushed once per group.
struct FlushOrder {
  int links = 0, folderFlushes = 0, marks = 0, wholeDiskFlushes = 0;
  int markRuns = 0;  // runs of marks with no name given among them: one per group
  std::vector<std::string> faults;
};

// The path of the first handle in a traced call, "fsync(3</a/b>) = 0" gives "/a/b".
std::string HandlePath(const std::string& line) {
  size_t open = line.find('<'), close = line.find('>', open);
  return open == std::string::npos || close == std::string::npos
             ? std::string()
             : line.substr(open + 1, close - open - 1);
}

// The n-th quoted word of a traced call.
std::string Quoted(const std::string& line, int n) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = line.find('"', at);
    if (at == std::string::npos) return std::string();
    size_t end = line.find('"', at + 1);
    if (i == n) return line.substr(at + 1, end - at - 1);
    at = end + 1;
  }
  return std::string();
}

FlushOrder ReadFlushOrder(const std::string& trace, const std::string& mail) {
  FlushOrder order;
  std::set<std::string> flushed, unflushedNames, unflushedMarks;
  bool recordDirty = false, namedSinceMark = true;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" = -1") != std::string::npos) continue;
    std::string path = HandlePath(line);
    std::string name = path.substr(path.rfind('/') + 1);
    if (line.rfind("syncfs(", 0) == 0 || line.rfind("sync(", 0) == 0) {
      ++order.wholeDiskFlushes;
    } else if (line.rfind("fsync(", 0) == 0 && path == mail) {
      ++order.folderFlushes;
      unflushedNames.clear();
    } else if (line.rfind("fsync(", 0) == 0 || line.rfind("fdatasync(", 0) == 0) {
      flushed.insert(path);
      unflushedMarks.erase(path);
      if (name == "quorin-robot.lock") recordDirty = false;
    } else if (line.rfind("linkat(", 0) == 0 || line.rfind("renameat2(", 0) == 0) {
      std::string temp = Quoted(line, 0), given = Quoted(line, 1);
      if (given.find(".msg") == std::string::npos) continue;  // the tosser's busy file
      ++order.links;
      namedSinceMark = true;
      if (!flushed.count(mail + "/" + temp)) order.faults.push_back("named unflushed: " + line);
      unflushedNames.insert(given);
    } else if (line.rfind("pwrite64(", 0) == 0 && name == "quorin-robot.lock") {
      recordDirty = true;
    } else if (line.rfind("pwrite64(", 0) == 0 && line.find(", 186)") != std::string::npos) {
      ++order.marks;
      order.markRuns += namedSinceMark ? 1 : 0;
      namedSinceMark = false;
      if (!unflushedNames.empty()) order.faults.push_back("marked, a name unflushed: " + line);
      if (recordDirty) order.faults.push_back("marked, the record unflushed: " + line);
      unflushedMarks.insert(path);
    }
  }
  for (const std::string& mark : unflushedMarks) order.faults.push_back("never flushed: " + mark);
  return order;
}

TEST(RobotSafety, NamesAndTheRecordAreOnDiskBeforeAnyMarkAndEachGroupFlushesTheFolderOnce) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace";
  RobotBox box;
  box.WriteControl();
  WriteRequests(box, 40);
  std::filesystem::rename(box.Path("quorin-robot"), box.Path("quorin-robot.traced"));
  // A sanitizer build's leak check cannot run under ptrace: it is left off for this run.
  box.Write("quorin-robot",
            "#!/bin/sh\nASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
            "export ASAN_OPTIONS\nexec /usr/bin/strace -qq -y -o '" + box.Path("trace") +
                "' -e trace=fsync,fdatasync,syncfs,sync,linkat,renameat2,pwrite64 "
                "\"$0.traced\" \"$@\"\n");
  chmod(box.Path("quorin-robot").c_str(), 0755);
  RobotResult r = box.Run();
  if (!box.Exists("trace") || box.Read("trace").empty()) {
    GTEST_SKIP() << "strace cannot trace here: " << r.log;
  }
  ASSERT_EQ(r.exitCode, 0) << r.log;
  std::string mail = box.Path("mail");
  FlushOrder order = ReadFlushOrder(box.Read("trace"), mail);
  for (const std::string& fault : order.faults) ADD_FAILURE() << fault;
  EXPECT_EQ(order.links, 40);
  EXPECT_EQ(order.marks, 40);
  EXPECT_EQ(order.wholeDiskFlushes, 0);
  // One flush of the folder per group: of 1, 2, 4, 8, 16 and 9 replies, or more groups where
  // a slow machine closes one after three seconds.
  EXPECT_EQ(order.folderFlushes, order.markRuns);
  EXPECT_GE(order.markRuns, 6);
  EXPECT_LE(order.markRuns, 20);
  EXPECT_EQ(Marked(box, 40), 40);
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
