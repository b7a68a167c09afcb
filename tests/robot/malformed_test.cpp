// Malformed files in the netmail folder: each is skipped with one log line and never changed,
// and the requests beside it are still answered.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

MsgFields Request() {
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"F"});
  return fields;
}

// The well-formed message that the tests damage. MsgBytes closes it with exactly one NUL, right
// after the text, so a single pop_back() takes that NUL away and leaves the rest valid.
std::string Good() { return MsgBytes(Request()); }

TEST(RobotMalformed, EachKindIsSkippedLoggedOnceAndLeftAsItWas) {
  std::string noFromNul = Good();
  // Filling all 36 bytes overwrites the NUL that ended the name and leaves no other in the field.
  // The next two loops do the same to bytes 36 to 71 and 72 to 143, so each copy has one fault
  // only.
  for (size_t i = 0; i < 36; ++i) noFromNul[i] = 'A';
  std::string noToNul = Good();
  for (size_t i = 36; i < 72; ++i) noToNul[i] = 'F';
  std::string noSubjectNul = Good();
  for (size_t i = 72; i < 144; ++i) noSubjectNul[i] = 'S';
  std::string noTextNul = Good();
  noTextNul.pop_back();
  std::string huge = Good();
  huge.pop_back();
  // The closing NUL is put back after the padding, so the length is the only thing wrong with this
  // text; without it the case could pass for the missing NUL instead.
  huge += std::string(1024 * 1024 + 10, 'x') + std::string(1, '\0');
  const struct {
    const char* what;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"empty", "", "shorter than a message header"},
      {"shorter than the header", Good().substr(0, 100), "shorter than a message header"},
      {"from without NUL", noFromNul, "a name field without its NUL"},
      {"to without NUL", noToNul, "a name field without its NUL"},
      {"subject without NUL", noSubjectNul, "a subject field without its NUL"},
      {"text without NUL", noTextNul, "text without its closing NUL"},
      {"text over 1 MiB", huge, "text longer than 1 MiB"},
  };
  for (const auto& c : cases) {
    RobotBox box;
    box.WriteControl();
    box.Write("mail/2.msg", c.bytes);
    // The good request comes from another address and has the higher number, so its reply, 4.msg,
    // shows that the scan went on past the malformed file.
    MsgFields other = Request();
    other.text = NetmailText("2:5021/1", "2:5020/2", {"F"});
    box.Message(3, other);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.log;
    EXPECT_EQ(box.Read("mail/2.msg"), c.bytes) << c.what;
    EXPECT_EQ(CountLines(r.log, "2.msg: skipped: " + std::string(c.logged)), 1)
        << c.what << "\n" << r.log;
    // The count above finds the expected reason; this one finds lines naming 2.msg for whatever
    // reason, so a second complaint in other words fails too.
    EXPECT_EQ(CountLines(r.log, "2.msg"), 1) << c.what << "\n" << r.log;
    EXPECT_TRUE(box.Exists("mail/4.msg")) << c.what << ": the good request is answered";
  }
}

TEST(RobotMalformed, FoldersLinksAndFifosNamedLikeMessagesAreNotOpened) {
  RobotBox box;
  box.WriteControl();
  std::filesystem::create_directory(box.Path("mail/2.msg"));
  box.Write("target", Good());
  std::filesystem::create_symlink(box.Path("target"), box.Path("mail/3.msg"));
  // Nobody writes to this FIFO. A plain blocking open for reading would wait for a writer until
  // the harness kills the run after 60 seconds.
  ASSERT_EQ(mkfifo(box.Path("mail/4.msg").c_str(), 0600), 0);
  MsgFields other = Request();
  box.Message(5, other);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  for (const char* name : {"2.msg", "3.msg", "4.msg"}) {
    EXPECT_EQ(CountLines(r.log, std::string(name) + ": skipped: not a plain file"), 1)
        << name << "\n" << r.log;
  }
  EXPECT_EQ(box.Read("target"), Good());  // the link's target was not marked
  // Had the robot replaced the link by a new file, the target would still be unchanged, so the
  // link itself is checked as well.
  EXPECT_TRUE(std::filesystem::is_symlink(box.Path("mail/3.msg")));
  EXPECT_TRUE(box.Exists("mail/6.msg"));
}

// The two bad files fail at different depths: 3.msg is too short for a header, while 4.msg has a
// whole header and fails only at the end of its text. Both must still be logged between their
// answered neighbours.
TEST(RobotMalformed, SkippedFilesAreLoggedInTheirNumbersTurn) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, Request());
  box.Write("mail/3.msg", "short");
  std::string noTextNul = Good();
  noTextNul.pop_back();
  box.Write("mail/4.msg", noTextNul);
  box.Message(5, Request());
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  std::vector<std::string> named;
  std::istringstream lines(r.log);
  for (std::string line; std::getline(lines, line);) {
    const std::string prefix = "quorin-robot: ";
    size_t end = line.find(".msg: ");
    // Only lines that begin with the program's prefix and name a message count. In "quorin-robot:
    // 3.msg: skipped" the prefix is 14 characters and ".msg: " is found at 15, which leaves "3".
    // The summary has no such name and drops out.
    if (line.rfind(prefix, 0) == 0 && end != std::string::npos) {
      named.push_back(line.substr(prefix.size(), end - prefix.size()));
    }
  }
  EXPECT_EQ(named, (std::vector<std::string>{"2", "3", "4", "5"})) << r.log;
}

TEST(RobotMalformed, AnUnreadableFileIsSkipped) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  RobotBox box;
  box.WriteControl();
  box.Message(2, Request());
  chmod(box.Path("mail/2.msg").c_str(), 0);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: skipped: cannot be read: Permission denied"), 1) << r.log;
  // 3.msg would be the first free number, so its absence means that no reply was written.
  EXPECT_FALSE(box.Exists("mail/3.msg"));
}

TEST(RobotMalformed, GarbageAfterTheNulsIsNoFault) {
  RobotBox box;
  box.WriteControl();
  std::string bytes = Good();
  // The name takes bytes 0 to 7 and its NUL is byte 8, so the garbage starts at 9. In the next
  // field "FAQ" ends with its NUL at byte 39, hence the 40 there.
  for (size_t i = 9; i < 36; ++i) bytes[i] = '\xe1';   // after "Ann User"
  for (size_t i = 40; i < 72; ++i) bytes[i] = '\x7f';  // after "FAQ"
  bytes += "left-over bytes after the text's NUL";
  box.Write("mail/2.msg", bytes);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Msg reply = ReadMsg(box.Mail(3));
  EXPECT_EQ(reply.to, "Ann User");
  EXPECT_EQ(reply.body[0], "> F");
}

}  // namespace
