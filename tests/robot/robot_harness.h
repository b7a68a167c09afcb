// The robot's end-to-end harness: a fresh folder with copies of the real quorin and
// quorin-robot, quorin's control file beside them, a MAILPATH folder of hand-made *.msg files,
// and runs of the robot with its standard error, exit code and the files it wrote.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// A message as a test writes it: the header fields at their offsets, then the text and a NUL.
struct MsgFields {
  std::string from = "Ann User";
  std::string to = "FAQ";
  std::string subject = "Questions";
  std::string date = "22 Dec 26  07:17:06";
  uint16_t origZone = 2, origNet = 5020, origNode = 1, origPoint = 0;
  uint16_t destZone = 2, destNet = 5020, destNode = 2, destPoint = 0;
  uint16_t replyTo = 0;
  uint16_t attribute = 0x0009;  // Private and Sent, as crashmail tosses netmail
  std::string text;             // kludges and lines, CR-ended; no NUL (the harness adds one)
};

// The 190-byte header and the text of a fields, with the closing NUL.
std::string MsgBytes(const MsgFields& fields);
// The usual INTL and MSGID kludges of a message from orig to dest, then the lines.
std::string NetmailText(const std::string& orig, const std::string& dest,
                        const std::vector<std::string>& lines, const std::string& msgid = "");

// A request from 2:5020/<node> to the robot at 2:5020/2, one request line in its text.
MsgFields RequestFrom(int node, const std::string& line = "S general hours");

// A stored message read back by offsets.
struct Msg {
  std::string from, to, subject, date;
  uint16_t origZone, origNet, origNode, origPoint;
  uint16_t destZone, destNet, destNode, destPoint;
  uint16_t replyTo, attribute;
  std::string text;                    // up to the NUL
  std::vector<std::string> kludges;    // the ^A lines, without the ^A
  std::vector<std::string> body;       // the other lines
};
Msg ReadMsg(const std::string& bytes);

struct RobotResult {
  int exitCode = -1;
  int signal = 0;
  std::string log;     // standard error
  std::string output;  // standard output
};

class RobotBox {
 public:
  // A folder under /tmp with copies of quorin and quorin-robot (or `robotBinary`).
  explicit RobotBox(const char* robotBinary = nullptr);
  ~RobotBox();
  RobotBox(const RobotBox&) = delete;
  RobotBox& operator=(const RobotBox&) = delete;

  std::string Path(const std::string& relative) const { return box_.Path(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    box_.Write(relative, bytes);
  }
  std::string Read(const std::string& relative) const { return box_.Read(relative); }
  bool Exists(const std::string& relative) const { return box_.Exists(relative); }

  // quorin.Ctl: ADDRESS 2:5020/2, MAILPATH mail/, BASEPATH docs/, the extra settings, then
  // the sample catalogue; and its documents.
  void WriteControl(const std::vector<std::string>& extraSettings = {},
                    const std::string& address = "ADDRESS 2:5020/2") const;
  void WriteControlText(const std::string& text) const;
  void Message(uint32_t number, const MsgFields& fields) const;
  std::string Mail(uint32_t number) const { return Read("mail/" + std::to_string(number) + ".msg"); }
  // The names in mail/, sorted.
  std::vector<std::string> MailNames() const;

  // An environment variable for the runs from now on (QUORIN_COMPANION_FAULT for the faulty
  // build).
  void SetEnv(const std::string& name, const std::string& value) {
    for (auto& entry : env_) {
      if (entry.first == name) {
        entry.second = value;
        return;
      }
    }
    env_.emplace_back(name, value);
  }

  RobotResult Run(const std::vector<std::string>& args = {}) const;
  // Starts a run and returns at once; Finish waits for it (at most 60 s).
  pid_t Start(const std::vector<std::string>& args = {}) const;
  static RobotResult Finish(pid_t child);

  // What the real quorin answers for these arguments (the destination is inserted).
  std::string QuorinAnswer(std::vector<std::string> args) const;

  const std::string& folder() const { return box_.folder(); }

 private:
  Sandbox box_;  // the folder and its copy of quorin
  std::vector<std::pair<std::string, std::string>> env_;
};

// Whether the message <number>.msg is marked Received.
bool MarkedReceived(const RobotBox& box, uint32_t number);

// Lines of a log, and how many of them contain `text`.
int CountLines(const std::string& log, const std::string& text);
// A CR-ended answer as the lines a reply shows: CR LF and CR end lines.
std::vector<std::string> AnswerLines(const std::string& answer);
