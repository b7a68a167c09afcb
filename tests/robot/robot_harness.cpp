// The robot's end-to-end harness: sandboxes, hand-made messages and runs of the real programs.
#include "tests/robot/robot_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/common/child_run.h"
#include "tests/roundtrip/msg_bytes.h"

namespace fs = std::filesystem;

namespace {

// Words are stored low byte first, whatever the machine's own order: 5020 is 0x139C and becomes
// 0x9C, 0x13. Both bytes must lie inside the buffer already, as nothing here makes it grow.
void PutWord(std::string& b, size_t offset, uint16_t v) {
  b[offset] = static_cast<char>(v & 0xFF);
  b[offset + 1] = static_cast<char>(v >> 8);
}

// Each byte goes through unsigned char because plain char may be signed: 0x9C would then widen to
// a negative number and its sign bits would spoil the high byte.
uint16_t Word(const std::string& b, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[offset]) |
                               static_cast<unsigned char>(b[offset + 1]) << 8);
}

// Writes no NUL of its own and relies on the buffer being zero-filled. A longer string is cut at
// the field's size, and one of 36 characters or more in a 36-byte field leaves it without a NUL.
void PutString(std::string& b, size_t offset, size_t size, const std::string& s) {
  memcpy(&b[offset], s.data(), std::min(s.size(), size));
}

// Without a NUL, find() gives npos and the whole field is returned, so reading never runs into the
// next field.
std::string Field(const std::string& b, size_t offset, size_t size) {
  std::string f = b.substr(offset, size);
  return f.substr(0, f.find('\0'));
}

// The file names here must match the documents that RobotBox's constructor writes to docs/.
const char* const kCatalogue[] = {
    "[general] General questions",
    "  hours hours.txt When the board is up",
    "  rules rules.txt House rules",
    "[mail] Netmail and echomail",
    "  netmail netmail.txt Sending netmail",
};

}  // namespace

// Builds the 190-byte header, then the text and its NUL. Bytes that no field sets stay zero. The
// offsets must agree with those in ReadMsg, and their order is uneven: the destination's node
// comes before the origin's, but its net comes after.
std::string MsgBytes(const MsgFields& s) {
  std::string b(190, '\0');
  PutString(b, 0, 36, s.from);
  PutString(b, 36, 36, s.to);
  PutString(b, 72, 72, s.subject);
  PutString(b, 144, 20, s.date);
  PutWord(b, 166, s.destNode);
  PutWord(b, 168, s.origNode);
  PutWord(b, 172, s.origNet);
  PutWord(b, 174, s.destNet);
  PutWord(b, 176, s.destZone);
  PutWord(b, 178, s.origZone);
  PutWord(b, 180, s.destPoint);
  PutWord(b, 182, s.origPoint);
  PutWord(b, 184, s.replyTo);
  PutWord(b, 186, s.attribute);
  return b + s.text + std::string(1, '\0');
}

// The origin is the first parameter, yet INTL names the destination first. From 2:5020/1 to
// 2:5020/2 the first line is "INTL 2:5020/2 2:5020/1" after its \x01 byte. Lines end in a bare CR,
// and without a msgid the origin's address and a fixed serial are used.
std::string NetmailText(const std::string& orig, const std::string& dest,
                        const std::vector<std::string>& lines, const std::string& msgid) {
  std::string text = "\x01" "INTL " + dest + " " + orig + "\r";
  text += "\x01" "MSGID: " + (msgid.empty() ? orig + " 2a23f200" : msgid) + "\r";
  for (const std::string& line : lines) text += line + "\r";
  return text;
}

Msg ReadMsg(const std::string& b) {
  Msg m{};
  // Bytes too short for a header give an empty message with attribute 0, which a test sees as not
  // marked. Check that a reply exists before indexing its body.
  if (b.size() < 190) return m;
  m.from = Field(b, 0, 36);
  m.to = Field(b, 36, 36);
  m.subject = Field(b, 72, 72);
  m.date = Field(b, 144, 20);
  m.destNode = Word(b, 166);
  m.origNode = Word(b, 168);
  m.origNet = Word(b, 172);
  m.destNet = Word(b, 174);
  m.destZone = Word(b, 176);
  m.origZone = Word(b, 178);
  m.destPoint = Word(b, 180);
  m.origPoint = Word(b, 182);
  m.replyTo = Word(b, 184);
  m.attribute = Word(b, 186);
  std::string rest = b.substr(190);
  m.text = rest.substr(0, rest.find('\0'));
  SplitMsgText(m.text, &m.kludges, &m.body);
  return m;
}

RobotBox::RobotBox(const char* robotBinary) {
  // A copy, not a link: the robot finds quorin's control file from its own real path.
  fs::copy_file(robotBinary ? robotBinary : QUORIN_ROBOT_BINARY, Path("quorin-robot"));
  fs::create_directories(Path("mail"));
  fs::create_directories(Path("docs"));
  // The documents differ in their line ends on purpose of coverage: CRLF here and in netmail.txt,
  // a bare LF in rules.txt.
  Write("docs/hours.txt", "The board is up day and night.\r\nSysop chat 20:00-22:00.\r\n");
  Write("docs/rules.txt", "Be kind.\nNo binaries in netmail.\n");
  Write("docs/netmail.txt", "Write to the sysop at 2:5020/2.\r\n");
}

RobotBox::~RobotBox() {
  // A test may have taken the rights of mail/ away; the sandbox removes everything after this.
  std::error_code ignored;
  // The overload with an error code does not throw; an exception leaving a destructor would end
  // the whole test program.
  fs::permissions(Path("mail"), fs::perms::owner_all, ignored);
}

// An empty address leaves the address line out. The extra settings come before the paths and the
// catalogue, so the entries stay directly below their section lines.
void RobotBox::WriteControl(const std::vector<std::string>& extraSettings,
                            const std::string& address) const {
  std::string text;
  if (!address.empty()) text += address + "\r\n";
  for (const std::string& line : extraSettings) text += line + "\r\n";
  text += "MAILPATH " + folder() + "/mail/\r\n";
  text += "BASEPATH " + folder() + "/docs/\r\n";
  for (const char* line : kCatalogue) text += std::string(line) + "\r\n";
  WriteControlText(text);
}

void RobotBox::WriteControlText(const std::string& text) const { Write("quorin.Ctl", text); }

void RobotBox::Message(uint32_t number, const MsgFields& fields) const {
  Write("mail/" + std::to_string(number) + ".msg", MsgBytes(fields));
}

std::vector<std::string> RobotBox::MailNames() const { return box_.Names("mail"); }

pid_t RobotBox::Start(const std::vector<std::string>& args) const {
  // Standard output and standard error go to files, read when the run ends.
  static int serial = 0;
  // The test's process id and a counter shared by all boxes give each run its own file names, even
  // when a second robot starts before the first has ended.
  std::string tag = std::to_string(getpid()) + "." + std::to_string(++serial);
  ChildCommand command;
  command.program = Path("quorin-robot");
  command.args = args;
  command.workingFolder = folder();
  // The robot's private folder goes with the sandbox, also after a run that was killed.
  bool ownTemp = false;
  for (const auto& [name, value] : env_) {
    command.environment.push_back(name + "=" + value);
    ownTemp = ownTemp || name == "TMPDIR";
  }
  // Added only when the test set no TMPDIR, so the child never gets two values for it.
  if (!ownTemp) command.environment.push_back("TMPDIR=" + folder());
  command.output = {ChildStream::kFile, -1, folder() + "/.out." + tag};
  command.errors = {ChildStream::kFile, -1, folder() + "/.err." + tag};
  pid_t child = StartChild(command);
  // The files' names, keyed by the child, for Finish.
  std::ofstream(folder() + "/.run." + std::to_string(child)) << tag;
  return child;
}

// Knows only the process id, not the sandbox, so it returns the exit code and signal but no
// output. A test that pairs it with Start gets an empty log, unless the run hung; Run adds the
// files' contents itself.
RobotResult RobotBox::Finish(pid_t child) {
  RobotResult result;
  ChildResult run = WaitChild(child, std::chrono::seconds(60));
  if (run.timedOut) {
    result.log = "(hung: killed after 60 s)";
    return result;
  }
  result.exitCode = run.exitCode;
  result.signal = run.signal;
  return result;
}

RobotResult RobotBox::Run(const std::vector<std::string>& args) const {
  pid_t child = Start(args);
  std::string tag = Read(".run." + std::to_string(child));
  RobotResult result = Finish(child);
  result.output = Read(".out." + tag);
  // Appended, not assigned, to keep the note about a hung run in front of what the robot wrote.
  result.log += Read(".err." + tag);
  for (const std::string& f : {".run." + std::to_string(child), ".out." + tag, ".err." + tag}) {
    unlink(Path(f).c_str());
  }
  return result;
}

std::string RobotBox::QuorinAnswer(std::vector<std::string> args) const {
  std::string dest = Path(".answer");
  Write(".answer", "");
  // The answer file goes in as the second argument: {"a", "b"} becomes {"a", dest, "b"}. The
  // caller must therefore pass at least one argument.
  args.insert(args.begin() + 1, dest);
  ChildCommand command;
  command.program = Path("quorin");
  command.args = args;
  command.output.kind = ChildStream::kDiscard;
  RunChild(command, std::chrono::seconds(60));
  std::string answer = Read(".answer");
  unlink(dest.c_str());
  return answer;
}

// Only the node of the origin changes, so different nodes count as different addresses where the
// robot limits answers by address.
MsgFields RequestFrom(int node, const std::string& line) {
  MsgFields fields;
  fields.text = NetmailText("2:5020/" + std::to_string(node), "2:5020/2", {line});
  return fields;
}

bool MarkedReceived(const RobotBox& box, uint32_t number) {
  constexpr uint16_t kReceived = 0x0004;
  // Tests the one bit and ignores the others: 0x000D counts as marked, 0x0009 does not.
  return (ReadMsg(box.Mail(number)).attribute & kReceived) != 0;
}

// Counts lines, not occurrences, so a text found twice in one line adds 1. The match is a plain
// substring: "2.msg" is also found in "12.msg".
int CountLines(const std::string& log, const std::string& text) {
  int count = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

// Splits at CR, LF or CRLF, the pair counting as one end. "a\r\n\nb" gives "a", an empty line and
// "b". A line end at the very end adds no empty line, and an empty answer gives no lines.
std::vector<std::string> AnswerLines(const std::string& answer) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < answer.size()) {
    size_t end = answer.find_first_of("\r\n", start);
    // A last line without an end runs to the end of the answer; start then passes the size and the
    // loop stops.
    if (end == std::string::npos) end = answer.size();
    lines.push_back(answer.substr(start, end - start));
    start = end + 1;
    if (end < answer.size() && answer[end] == '\r' && start < answer.size() &&
        answer[start] == '\n') {
      ++start;
    }
  }
  return lines;
}
