// quorin-post.exe end to end: the real program and quorin.exe in a sandbox on drive C:, the
// packet it writes read back against quorin.exe's own answers; the same day's second run posts
// nothing; a POSTPATH that is no folder is not posted into.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/common/log_lines.h"
#include "tests/post/packet_read.h"
#include "tests/windows/harness.h"

namespace fs = std::filesystem;

namespace {

// Monday is 0 here, the same count as TodayWeekDay returns.
const char* const kWeekDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

using PostWinResult = LoggedRun;

// A sandbox with both programs side by side and the folders the control file names: docs for the
// texts, out for the packets, mail. A test calls WriteControl before Run, then looks at what was
// left in out.
class PostWinBox {
 public:
  PostWinBox() : box_("", "quorin.exe") {
    box_.AddProgram(QUORIN_POST_BINARY, "quorin-post.exe");
    for (const char* folder : {"docs", "out", "mail"}) box_.MakeFolder(folder);
    // Long enough for three messages at POSTSIZE 1024: nine lines of 52 bytes and 31 of 53 make
    // 2111, or 2071 with each CR LF made a CR, and two messages hold at most 2048.
    std::string rules;
    for (int i = 1; i <= 40; ++i) {
      rules += "Rule " + std::to_string(i) + ": be kind to the other readers of this echo.\r\n";
    }
    box_.Write("docs\\rules.txt", rules);
    box_.Write("docs\\hours.txt", "The board is up day and night.\r\n");
  }

  // Each call replaces the whole control file. The lines in posts come right after POSTPATH, and
  // an empty postPath means the box's own out folder.
  void WriteControl(const std::vector<std::string>& posts, const std::string& postPath = "") const {
    std::vector<std::string> lines = {"ADDRESS 2:5020/2",
                                      "POSTPATH " + (postPath.empty() ? box_.Path("out\\") : postPath)};
    lines.insert(lines.end(), posts.begin(), posts.end());
    lines.push_back("MAILPATH " + box_.Path("mail\\"));
    lines.push_back("BASEPATH " + box_.Path("docs\\"));
    lines.push_back("[general] General questions");
    lines.push_back("  rules rules.txt Rules of this echo");
    lines.push_back("  hours hours.txt When the board is up");
    box_.Write("QUORIN.CTL", CrLf(lines));
  }

  PostWinResult Run(const std::string& tail = "") const {
    // The quotes keep the program's path one word, and an empty tail adds no blank after it.
    std::string line = "\"" + box_.Path("quorin-post.exe") + "\"" + (tail.empty() ? "" : " " + tail);
    return box_.RunLogged(line);
  }

  // quorin.exe's answer to this command tail, as message lines (CR LF made CR).
  std::string QuorinLines(const std::string& tail) const {
    box_.Write(".answer", "");
    // The answer file's path goes in after the first letter of the tail: "F" becomes "F <path>",
    // and "S -S general -C rules" becomes "S <path> -S general -C rules". The tail must therefore
    // begin with a one-letter command.
    box_.Run(tail.substr(0, 1) + " " + box_.Path(".answer") + tail.substr(1));
    std::string answer = box_.Read(".answer");
    DeleteFileA(box_.Path(".answer").c_str());
    std::string lines;
    for (size_t i = 0; i < answer.size(); ++i) {
      // The CR of a pair is dropped and its LF then becomes the CR, so "a\r\nb" gives "a\rb". A CR
      // alone stays, and an LF alone becomes a CR too.
      if (answer[i] == '\r' && i + 1 < answer.size() && answer[i + 1] == '\n') continue;
      lines += answer[i] == '\n' ? '\r' : answer[i];
    }
    return lines;
  }

  std::vector<std::string> Packets() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(box_.Path("out"))) {
      std::string name = e.path().filename().string();
      // Eight characters and ".pkt" in small letters; the lock and state files beside the packets
      // are passed over.
      if (name.size() == 12 && name.substr(8) == ".pkt") names.push_back(name);
    }
    // A directory iterator promises no order, so the names are sorted to make comparisons steady.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Unlike Packets this gives every name, so a test can show that nothing unexpected was left in
  // the folder.
  std::vector<std::string> OutNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(box_.Path("out"))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  std::string Path(const std::string& relative) const { return box_.Path(relative); }

 private:
  WinSandbox box_;
};

int TodayWeekDay() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Windows counts from Sunday as 0, kWeekDays from Monday: Sunday 0 becomes 6, Monday 1 becomes
  // 0, Wednesday 3 becomes 2.
  return (now.wDayOfWeek + 6) % 7;
}

TEST(PostOnWindows, TheCatalogueAndAThreePartDocumentInOnePacketAsQuorinAnswersThem) {
  PostWinBox box;
  // Two POST lines with different days; the run with --now is expected to post both, whatever
  // today is.
  box.WriteControl({"POSTSIZE 1024", "POST fido.rules 1 S general rules", "POST rules mon F"});
  PostWinResult run = box.Run("--now");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  std::vector<std::string> packets = box.Packets();
  ASSERT_EQ(packets.size(), 1u) << run.log;
  EXPECT_EQ(box.OutNames(), (std::vector<std::string>{packets[0], "quorin-post.lock",
                                                       "quorin-post.state"}));
  PacketRead packet = ReadPacket(box.Read("out\\" + packets[0]));
  ASSERT_TRUE(packet.whole);
  EXPECT_EQ(Field16(packet.header, 44), 1);  // 2+
  // An assertion that stops the test, since the fixed indexes below, up to 3, need all four
  // messages.
  ASSERT_EQ(packet.messages.size(), 4u);
  std::string joined;
  std::set<std::string> msgids;
  for (size_t i = 0; i < 3; ++i) {
    const PostedMessage& m = packet.messages[i];
    EXPECT_EQ(m.area, "FIDO.RULES");
    EXPECT_EQ(m.from, "FAQ");
    EXPECT_EQ(m.subject, "RULES: Rules of this echo (" + std::to_string(i + 1) + "/3)");
    EXPECT_LE(m.body.size(), 1024u);
    joined += m.body;
    msgids.insert(m.msgid);
  }
  // The three bodies put together must equal the whole answer, so a byte lost, added or doubled
  // where the text was split shows here.
  EXPECT_EQ(joined, box.QuorinLines("S -S general -C rules"));
  EXPECT_EQ(packet.messages[3].subject, "Catalogue");
  EXPECT_EQ(packet.messages[3].body, box.QuorinLines("F"));
  msgids.insert(packet.messages[3].msgid);
  // A set drops duplicates, so four entries mean that no two messages share an id.
  EXPECT_EQ(msgids.size(), 4u);
  EXPECT_EQ(CountLines(run.log, "FIDO.RULES S GENERAL RULES: 3 messages in " + packets[0]), 1)
      << run.log;
}

TEST(PostOnWindows, DueOnItsDayAndNotTwiceTheSameDay) {
  PostWinBox box;
  box.WriteControl({std::string("POST today ") + kWeekDays[TodayWeekDay()] + " S general hours"});
  int day = TodayWeekDay();
  PostWinResult first = box.Run();
  PostWinResult second = box.Run();
  PostWinResult plan = box.Run("--plan");
  // The control file names one weekday, so if midnight passed during the runs, the expectations
  // below would no longer hold.
  if (TodayWeekDay() != day) GTEST_SKIP() << "the day changed during the test";
  EXPECT_EQ(first.exitCode, 0) << first.log;
  EXPECT_EQ(second.exitCode, 0) << second.log;
  EXPECT_EQ(CountLines(second.log, "1 POST line, 0 postings written"), 1) << second.log;
  // One packet after both runs: the first wrote it and the second added none.
  ASSERT_EQ(box.Packets().size(), 1u);
  EXPECT_NE(plan.output.find(": last posted "), std::string::npos) << plan.output;
  EXPECT_EQ(plan.output.find("due today"), std::string::npos) << plan.output;
}

TEST(PostOnWindows, APostPathThatIsNoFolderIsNotPostedInto) {
  PostWinBox box;
  // The folder "nowhere" is not among those the box makes.
  box.WriteControl({"POST a 1 F"}, box.Path("nowhere\\"));
  PostWinResult run = box.Run("--now");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(CountLines(run.log, "cannot post into"), 1) << run.log;
  // Packets looks in out, so this shows that the run did not fall back to the usual folder.
  EXPECT_TRUE(box.Packets().empty());
}

}  // namespace
