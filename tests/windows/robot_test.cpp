// quorin-robot.exe end to end on Windows: a folder with copies of quorin.exe and
// quorin-robot.exe, QUORIN.CTL beside them and a MAIL\ folder of the *.msg files crashmail
// tossed (tests/robot/fixtures); the robot's exit code, its log lines, the exact bytes of the
// replies and of the marked requests; the lock another robot holds; and the failures of the
// host's calls that Wine cannot give, through quorin-robot-faulty.exe.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/roundtrip/msg_bytes.h"
#include "tests/windows/harness.h"

namespace {

using Lines = std::vector<std::string>;

constexpr unsigned kReceived = 0x0004;

std::string ReadOutside(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Fixture(const std::string& name) {
  std::string bytes = ReadOutside(std::string(QUORIN_SOURCE_TREE) + "/tests/robot/fixtures/" + name);
  if (bytes.empty()) ADD_FAILURE() << "no fixture " << name;
  return bytes;
}

// A stored message read back by its offsets.
struct Msg {
  std::string from, to, subject;
  unsigned origNode = 0, destNode = 0, origNet = 0, destNet = 0, attribute = 0;
  Lines kludges;  // the ^A lines, without the ^A
  Lines body;     // the other lines
};

Msg ReadMsg(const std::string& bytes) {
  Msg m;
  if (bytes.size() < kMsgHeaderSize) {
    ADD_FAILURE() << "a message of " << bytes.size() << " bytes";
    return m;
  }
  m.from = MsgField(bytes, 0, 36);
  m.to = MsgField(bytes, 36, 36);
  m.subject = MsgField(bytes, 72, 72);
  m.destNode = MsgWord(bytes, 166);
  m.origNode = MsgWord(bytes, 168);
  m.origNet = MsgWord(bytes, 172);
  m.destNet = MsgWord(bytes, 174);
  m.attribute = MsgWord(bytes, kMsgAttributeOffset);
  std::string text = bytes.substr(kMsgHeaderSize);
  EXPECT_EQ(text.find('\0'), text.size() - 1) << "the text ends with its one NUL";
  text = text.substr(0, text.find('\0'));
  SplitMsgText(text, &m.kludges, &m.body);
  return m;
}

// The request as it must be after the run: every byte the same but Received in its attribute.
std::string Marked(std::string bytes) {
  bytes[kMsgAttributeOffset] = static_cast<char>(bytes[kMsgAttributeOffset] | kReceived);
  return bytes;
}

std::string KludgeOf(const Msg& m, const std::string& key) {
  for (const std::string& k : m.kludges) {
    if (k.rfind(key, 0) == 0) return k.substr(key.size());
  }
  return "";
}

int CountLines(const std::string& log, const std::string& text) {
  int count = 0;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    if (log.substr(start, end - start).find(text) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

struct RobotRun {
  int exitCode = -1;
  std::string output;
  std::string log;  // standard error, with its CR LF as written
};

const char* const kDocuments[] = {"about.txt",   "areas.txt",  "echomail.txt", "freq.txt",
                                  "hours.txt",   "modem.txt",  "netmail.txt",  "newuser.txt",
                                  "points.txt",  "rules.txt",  "software.txt", "upload.txt"};

// C:\QUORIN-TESTS\<n>\ with QUORIN.EXE, QUORIN-ROBOT.EXE (or the faulty build), QUORIN.CTL
// from the example catalogue, DOCS\ and MAIL\.
class RobotBox {
 public:
  explicit RobotBox(const char* robot = QUORIN_ROBOT_BINARY) : box_("", "QUORIN.EXE") {
    box_.AddProgram(robot, "QUORIN-ROBOT.EXE");
    box_.MakeFolder("DOCS");
    box_.MakeFolder("MAIL");
    for (const char* name : kDocuments) {
      box_.Write(std::string("DOCS\\") + name,
                 ReadOutside(std::string(QUORIN_SOURCE_TREE) + "/examples/docs/" + name));
    }
  }

  // The example catalogue after these settings lines (the robot's own among them).
  void WriteControl(const Lines& settings = {"ADDRESS 2:5020/2@fidonet"}) const {
    Lines lines = settings;
    lines.push_back("MAILPATH " + box_.folder() + "MAIL\\");
    lines.push_back("BASEPATH " + box_.folder() + "DOCS\\");
    std::string catalogue = ReadOutside(std::string(QUORIN_SOURCE_TREE) + "/examples/quorin.Ctl");
    size_t start = catalogue.find("\n[general]") + 1;
    std::string text = CrLf(lines);
    for (char c : catalogue.substr(start)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    box_.Write("QUORIN.CTL", text);
  }

  // The four messages crashmail tossed, under their numbers: the high-water mark 1.msg, the
  // request 2.msg, the note to the sysop 3.msg and the point's request 4.msg.
  void Toss() const {
    box_.Write("MAIL\\1.msg", Fixture("highwater-1.msg"));
    box_.Write("MAIL\\2.msg", Fixture("request.msg"));
    box_.Write("MAIL\\3.msg", Fixture("sysop.msg"));
    box_.Write("MAIL\\4.msg", Fixture("point-request.msg"));
  }

  std::string Mail(const std::string& name) const { return box_.Read("MAIL\\" + name); }
  void WriteMail(const std::string& name, const std::string& bytes) const {
    box_.Write("MAIL\\" + name, bytes);
  }
  void MakeFolder(const std::string& relative) const { box_.MakeFolder(relative); }
  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  const std::string& folder() const { return box_.folder(); }

  Lines MailNames() const {
    Lines names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Path("MAIL\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs the robot with the words after it; its standard error goes to a file read back.
  RobotRun Run(const std::string& tail = "") const {
    std::string logName = Path("robot.log");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE log = CreateFileA(logName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, log);
    WinRun r = box_.RunLine(Path("QUORIN-ROBOT.EXE") + (tail.empty() ? "" : " " + tail));
    SetStdHandle(STD_ERROR_HANDLE, before);
    CloseHandle(log);
    RobotRun result{r.exitCode, r.output, box_.Read("robot.log")};
    DeleteFileA(logName.c_str());
    return result;
  }

  // quorin.exe's own answer for a command (the destination inserted after its letter), as the
  // lines a reply shows: its CR LF become line ends.
  Lines QuorinLines(const std::string& letter, const std::string& rest) const {
    box_.Write("ANSWER.TXT", "");
    WinRun r = box_.Run(letter + " ANSWER.TXT" + (rest.empty() ? "" : " " + rest));
    EXPECT_EQ(r.exitCode, 0) << letter << " " << rest;
    std::string answer = box_.Read("ANSWER.TXT");
    Lines lines;
    size_t start = 0;
    while (start < answer.size()) {
      size_t end = answer.find("\r\n", start);
      if (end == std::string::npos) end = answer.size();
      lines.push_back(answer.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // The reply's text for the four request lines of the fixtures' requests.
  Lines ExpectedBody() const {
    Lines body;
    const struct {
      const char* line;
      const char* letter;
      const char* rest;
    } asked[] = {{"S general hours", "S", "-S general -C hours"},
                 {"L mail", "L", "-S mail"},
                 {"F", "F", ""},
                 {"S general nosuch", "S", "-S general -C nosuch"}};
    for (const auto& a : asked) {
      body.push_back(std::string("> ") + a.line);
      for (const std::string& l : QuorinLines(a.letter, a.rest)) body.push_back(l);
    }
    return body;
  }

 private:
  WinSandbox box_;
};

const Lines kTossed = {"1.msg", "2.msg", "3.msg", "4.msg"};

Lines With(Lines names, const Lines& more) {
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RobotWindows, AnswersWhatCrashmailTossedAboveItsHighWaterMark) {
  RobotBox box;
  box.WriteControl();
  box.Toss();
  RobotRun r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.output, "");
  // 1.msg holds the high-water mark 4: the replies are 5.msg and 6.msg, and nothing else stays
  // but the lock file.
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "6.msg", "quorin-robot.lock"})) << r.log;
  EXPECT_EQ(CountLines(r.log, "quorin-robot: 2.msg: Ann User at 2:5020/1: 4 requests, reply 5.msg"),
            1) << r.log;
  EXPECT_EQ(CountLines(r.log,
                       "quorin-robot: 4.msg: Pat Point at 2:5020/1.5: 4 requests, reply 6.msg"),
            1) << r.log;
  EXPECT_EQ(CountLines(r.log, "MAIL\\: 4 messages scanned, 2 answered with 2 replies, "
                              "0 skipped, 0 waiting, 0 failed"),
            1) << r.log;

  // The requests are marked Received and keep every other byte; the others are untouched.
  EXPECT_EQ(box.Mail("2.msg"), Marked(Fixture("request.msg")));
  EXPECT_EQ(box.Mail("4.msg"), Marked(Fixture("point-request.msg")));
  EXPECT_EQ(box.Mail("3.msg"), Fixture("sysop.msg"));
  EXPECT_EQ(box.Mail("1.msg"), Fixture("highwater-1.msg"));

  Lines body = box.ExpectedBody();
  Msg reply = ReadMsg(box.Mail("5.msg"));
  EXPECT_EQ(reply.from, "FAQ");
  EXPECT_EQ(reply.to, "Ann User");
  EXPECT_EQ(reply.subject, "Re: Questions");
  EXPECT_EQ(reply.origNet, 5020u);
  EXPECT_EQ(reply.origNode, 2u);
  EXPECT_EQ(reply.destNet, 5020u);
  EXPECT_EQ(reply.destNode, 1u);
  EXPECT_EQ(reply.attribute, 0x0101u);  // Private and Local
  EXPECT_EQ(KludgeOf(reply, "INTL "), "2:5020/1 2:5020/2");
  EXPECT_EQ(KludgeOf(reply, "REPLY: "), KludgeOf(ReadMsg(Fixture("request.msg")), "MSGID: "));
  EXPECT_EQ(KludgeOf(reply, "MSGID: ").rfind("2:5020/2@fidonet ", 0), 0u) << KludgeOf(reply, "MSGID: ");
  EXPECT_EQ(KludgeOf(reply, "PID: "), "quorin-robot " QUORIN_VERSION);
  EXPECT_EQ(reply.body, body);

  Msg toPoint = ReadMsg(box.Mail("6.msg"));
  EXPECT_EQ(toPoint.to, "Pat Point");
  EXPECT_EQ(KludgeOf(toPoint, "TOPT "), "5");
  EXPECT_EQ(toPoint.body, body);
  EXPECT_NE(KludgeOf(toPoint, "MSGID: "), KludgeOf(reply, "MSGID: "));

  // A second run finds nothing new: the requests are marked, the replies its own.
  std::string five = box.Mail("5.msg");
  RobotRun again = box.Run();
  EXPECT_EQ(again.exitCode, 0) << again.log;
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "6.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Mail("5.msg"), five);
}

// Each control file has one mistake; the robot answers nothing, marks nothing, and says why.
TEST(RobotWindows, AControlFileWithOneMistakeIsRefused) {
  const struct {
    Lines settings;
    const char* log;
  } cases[] = {
      {{}, "error: the settings end here without an ADDRESS line"},
      {{"ADDRESS 2:5020/2", "REQUESTLIMIT many"}, "REQUESTLIMIT"},
      {{"ADDRESS 2:5020/2", "REPLYSIZE 0"}, "REPLYSIZE"},
      {{"ADDRESS 2:5020/2", "TOSSERLOCK busy"}, "TOSSERLOCK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    RobotBox box;
    box.WriteControl(c.settings);
    box.Toss();
    RobotRun r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_GE(CountLines(r.log, c.log), 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "not started: the control file has errors"), 1) << r.log;
    EXPECT_EQ(box.MailNames(), kTossed) << r.log;
    EXPECT_EQ(box.Mail("2.msg"), Fixture("request.msg"));
  }
}

TEST(RobotWindows, AMissingNetmailFolderIsTheOperatorsProblem) {
  RobotBox box;
  box.WriteControl();
  RemoveDirectoryA(box.Path("MAIL").c_str());
  RobotRun r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "the mail folder \"" + box.folder() + "MAIL\\\" does not exist"), 1)
      << r.log;
  EXPECT_FALSE(GetFileAttributesA(box.Path("MAIL").c_str()) != INVALID_FILE_ATTRIBUTES);
}

// A folder, a file shorter than a header and one without its NUL are skipped with one line
// each and never changed; the request beside them is answered.
TEST(RobotWindows, WhatIsNoMessageIsSkippedAndLeftAsItIs) {
  RobotBox box;
  box.WriteControl();
  box.Toss();
  box.MakeFolder("MAIL\\7.msg");
  box.WriteMail("8.msg", "short");
  std::string noNul = Fixture("request.msg");
  noNul.pop_back();
  box.WriteMail("9.msg", noNul);
  RobotRun r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "7.msg: skipped: not a plain file"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "8.msg: skipped"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "9.msg: skipped"), 1) << r.log;
  EXPECT_EQ(box.Mail("8.msg"), "short");
  EXPECT_EQ(box.Mail("9.msg"), noNul);
  EXPECT_EQ(box.Mail("2.msg"), Marked(Fixture("request.msg")));
  EXPECT_EQ(box.MailNames(),
            With(kTossed, {"10.msg", "11.msg", "7.msg", "8.msg", "9.msg", "quorin-robot.lock"}));
}

// A read-only request could never be marked Received: it is never answered (else it would be
// answered on every run), and the run says so.
TEST(RobotWindows, ARequestItCannotWriteIsNeverAnswered) {
  RobotBox box;
  box.WriteControl();
  box.Toss();
  ASSERT_TRUE(SetFileAttributesA(box.Path("MAIL\\2.msg").c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE probe = CreateFileA(box.Path("MAIL\\2.msg").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesA(box.Path("MAIL\\2.msg").c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "a read-only file opens for writing here (Wine run as root)";
  }
  RobotRun r = box.Run();
  SetFileAttributesA(box.Path("MAIL\\2.msg").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered: the robot cannot write "
                              "it, so it could never mark it Received: Permission denied"),
            1) << r.log;
  EXPECT_EQ(box.Mail("2.msg"), Fixture("request.msg"));
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "quorin-robot.lock"}));
  EXPECT_EQ(ReadMsg(box.Mail("5.msg")).to, "Pat Point");
}

// The same for a request another program holds open without letting others write it (an
// editor, a tosser at work), which no user, root under Wine either, can open for writing.
TEST(RobotWindows, ARequestHeldOpenAgainstWritingIsNeverAnswered) {
  RobotBox box;
  box.WriteControl();
  box.Toss();
  HANDLE held = CreateFileA(box.Path("MAIL\\2.msg").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  RobotRun r = box.Run();
  CloseHandle(held);
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered: the robot cannot write "
                              "it, so it could never mark it Received: "),
            1) << r.log;
  EXPECT_EQ(box.Mail("2.msg"), Fixture("request.msg"));
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "quorin-robot.lock"}));
  EXPECT_EQ(ReadMsg(box.Mail("5.msg")).to, "Pat Point");
}

TEST(RobotWindows, HelpNamesTheTextManualBesideIt) {
  RobotBox box;
  RobotRun help = box.Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind(
                "Usage: quorin-robot [--quorin PATH] [--lock-wait SECONDS] [--help] [--version]\n", 0),
            0u)
      << help.output;
  EXPECT_NE(help.output.find("See QUORIN-ROBOT.TXT beside the program.\n"), std::string::npos)
      << help.output;
  RobotRun wrong = box.Run("--bogus");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(CountLines(wrong.log, "Usage: quorin-robot"), 1) << wrong.log;
}

// With TOSSERLOCK the robot holds the tosser's busy file while it names and marks: one that a
// robot which died left (its process is gone) is taken over, and none stays after the run.
TEST(RobotWindows, TheTossersBusyFileOfADeadRobotIsTakenOver) {
  RobotBox box;
  box.WriteControl({"ADDRESS 2:5020/2@fidonet", "TOSSERLOCK " + box.Path("CRASHMAIL.BUSY")});
  box.Toss();
  // Process ids on Windows are multiples of four: this one is no process's. Beside it the note
  // a robot killed before it renamed the note into place leaves.
  box.WriteMail("..\\CRASHMAIL.BUSY", "4094\n");
  box.WriteMail("..\\CRASHMAIL.BUSY.4090", "4090\n");
  RobotRun r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "6.msg", "quorin-robot.lock"})) << r.log;
  EXPECT_EQ(GetFileAttributesA(box.Path("CRASHMAIL.BUSY").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(box.Path("CRASHMAIL.BUSY.4090").c_str()), INVALID_FILE_ATTRIBUTES)
      << r.log;
  EXPECT_EQ(box.Mail("2.msg"), Marked(Fixture("request.msg")));
  // With nothing to answer, a dead robot's busy file is removed all the same.
  box.WriteMail("..\\CRASHMAIL.BUSY", "4094\n");
  EXPECT_EQ(box.Run().exitCode, 0);
  EXPECT_EQ(GetFileAttributesA(box.Path("CRASHMAIL.BUSY").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A second robot on the same folder waits for the first one's lock, then scans.
TEST(RobotWindows, WaitsWhileAnotherHoldsTheFoldersLock) {
  RobotBox box;
  box.WriteControl();
  box.Toss();
  box.WriteMail("quorin-robot.lock", "");
  std::string holder = std::string(QUORIN_HOLD_LOCK) + " " + box.Path("MAIL\\quorin-robot.lock") + " 4";
  WinBackground hold(holder, box.folder());
  ASSERT_TRUE(hold.started());
  Sleep(1000);  // the holder has its lock (it takes it at once)
  WinBackground robot(box.Path("QUORIN-ROBOT.EXE"), box.folder());
  ASSERT_TRUE(robot.started());
  EXPECT_TRUE(robot.StillRunningAfter(1500));
  EXPECT_EQ(box.MailNames(), With(kTossed, {"quorin-robot.lock"}));
  EXPECT_EQ(hold.Wait(), 0);
  EXPECT_EQ(robot.Wait(), 0);
  EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "6.msg", "quorin-robot.lock"}));
}

// The faulty build's box over the folder of the tossed messages, run with the faults of plan;
// a fault that was never injected fails the case.
struct Faulted {
  RobotRun run;
  std::string injected;
};

Faulted RunWith(const RobotBox& box, const std::string& plan) {
  box.WriteControl();
  box.Toss();
  std::string log = box.Path("fault.log");
  DeleteFileA(log.c_str());
  SetEnvironmentVariableA("QUORIN_COMPANION_FAULT", plan.c_str());
  SetEnvironmentVariableA("QUORIN_COMPANION_FAULT_LOG", log.c_str());
  Faulted f{box.Run(), ""};
  SetEnvironmentVariableA("QUORIN_COMPANION_FAULT", nullptr);
  SetEnvironmentVariableA("QUORIN_COMPANION_FAULT_LOG", nullptr);
  f.injected = ReadOutside(log);
  EXPECT_NE(f.injected, "") << plan;
  return f;
}

// A file that another program writes under the reply's number just before the robot names the
// reply is never replaced: the reply takes the next free number, by a hard link or, where the
// file system has none, by a rename without MOVEFILE_REPLACE_EXISTING.
TEST(RobotWindowsFaults, AFileThatArrivesUnderTheNumberIsNeverReplaced) {
  for (const char* plan : {"hardlink:1:arrive", "hardlink:1:ERROR_NOT_SUPPORTED,move:1:arrive"}) {
    SCOPED_TRACE(plan);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    Faulted f = RunWith(box, plan);
    EXPECT_EQ(f.run.exitCode, 0) << f.run.log;
    EXPECT_EQ(box.Mail("5.msg"), "another program's file");
    EXPECT_EQ(box.MailNames(), With(kTossed, {"5.msg", "6.msg", "7.msg", "quorin-robot.lock"}))
        << f.run.log;
    EXPECT_EQ(ReadMsg(box.Mail("6.msg")).to, "Ann User");
    EXPECT_EQ(ReadMsg(box.Mail("7.msg")).to, "Pat Point");
    EXPECT_EQ(CountLines(f.run.log, "2.msg: Ann User at 2:5020/1: 4 requests, reply 6.msg"), 1)
        << f.run.log;
  }
}

// The errors by which Windows says a name is taken, or that the file system has no hard links.
TEST(RobotWindowsFaults, ATakenNumberIsNeverReplaced) {
  const struct {
    const char* plan;
    Lines replies;
    bool renamed;
  } cases[] = {
      {"hardlink:1:ERROR_ALREADY_EXISTS", {"6.msg", "7.msg"}, false},
      {"hardlink:1:ERROR_NOT_SUPPORTED", {"5.msg", "6.msg"}, true},
      {"hardlink:1:ERROR_INVALID_FUNCTION,move:1:ERROR_ALREADY_EXISTS", {"6.msg", "7.msg"}, true},
      {"hardlink:1:ERROR_NOT_SUPPORTED,move:1:ERROR_FILE_EXISTS", {"6.msg", "7.msg"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    Faulted f = RunWith(box, c.plan);
    EXPECT_EQ(f.run.exitCode, 0) << f.run.log;
    EXPECT_EQ(box.MailNames(), With(kTossed, With(c.replies, {"quorin-robot.lock"})))
        << f.run.log;
    EXPECT_EQ(CountLines(f.run.log, "has no hard links"), c.renamed ? 1 : 0) << f.run.log;
    EXPECT_EQ(box.Mail("2.msg"), Marked(Fixture("request.msg")));
    EXPECT_EQ(ReadMsg(box.Mail(c.replies[0])).to, "Ann User");
  }
}

// A failed call of the disk fails the run, and the log says of the request what was really
// done: not answered (unmarked, tried again), answered but not marked (answered again), or
// marked with a mark that may be lost. The request after it is answered all the same.
TEST(RobotWindowsFaults, AFailedCallIsToldAsWhatWasReallyDone) {
  const std::string kAnn = "2.msg: Ann User at 2:5020/1: ";
  const struct {
    const char* plan;
    std::string log;
    Lines replies;
    bool marked;
  } cases[] = {
      // The calls in their order: the reply's data, the MSGID serial in the lock file, the
      // reply's new name, the lock file's record that watches it, the request's mark.
      {"flush:1:ERROR_IO_DEVICE", kAnn + "not answered, tried again next run: cannot write the "
                                         "reply: Input/output error", {"5.msg"}, false},
      {"writeat:1:ERROR_DISK_FULL", kAnn + "not answered, tried again next run: cannot write the "
                                         "reply: No space left on device", {"5.msg"}, false},
      {"flush:2:ERROR_IO_DEVICE", kAnn + "not answered, tried again next run: cannot save the "
                                         "MSGID serial in the lock file", {"5.msg"}, false},
      {"flush:3:ERROR_IO_DEVICE", kAnn + "answered but not marked, answered again next run: "
                                         "cannot flush the reply's name to disk: Input/output "
                                         "error (written: 5.msg)", {"5.msg", "6.msg"}, false},
      {"flush:4:ERROR_IO_DEVICE", kAnn + "answered and marked, but cannot keep it in the lock "
                                         "file's record, so a later run cannot see whether "
                                         "another program wrote over it: cannot flush the lock "
                                         "file's record to disk",
       {"5.msg", "6.msg"}, true},
      {"flush:5:ERROR_IO_DEVICE", kAnn + "answered and marked, but the mark may be lost and the "
                                         "request answered again: cannot flush the mark to disk",
       {"5.msg", "6.msg"}, true},
      {"lockbyte:1:ERROR_IO_DEVICE", "cannot lock the netmail folder", {}, false},
      {"makefolder:1:ERROR_ACCESS_DENIED", "cannot make a temporary folder: Permission denied", {},
       false},
      // The third listing is the scan's (after the leftovers' and the stale folders').
      {"findfirst:3:ERROR_NETNAME_DELETED", "cannot list the netmail folder", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    Faulted f = RunWith(box, c.plan);
    EXPECT_EQ(f.run.exitCode, 1) << f.run.log;
    EXPECT_EQ(CountLines(f.run.log, c.log), 1) << f.run.log << f.injected;
    EXPECT_EQ(box.Mail("2.msg"), c.marked ? Marked(Fixture("request.msg")) : Fixture("request.msg"));
    // No temporary file stays behind.
    EXPECT_EQ(box.MailNames(), With(kTossed, With(c.replies, {"quorin-robot.lock"}))) << f.run.log;
  }
}

}  // namespace
