// quorin-check through the real program: a table of small control files with one mistake each,
// the exact findings and lines it reports, its exit code, and a run of the real quorin on the
// same file that shows what the finding says.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/profile.h"
#include "core/short_text.h"
#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

// The name of a document whose path under "{D}/docs/" has exactly length characters.
std::string NameForPath(const std::string& folder, size_t length) {
  // "/docs/" adds 6 characters to the folder, so with a folder of 20 characters and a length of
  // 255 the name gets 255 - 26 = 229 letters. The subtraction is unsigned: the folder must be at
  // least 6 characters shorter than length, or the result wraps to a huge count.
  return std::string(length - (folder + "/docs/").size(), 'n');
}

// "{D}" stands for the sandbox folder, "{d}" for it without its leading "/", "{N255}" and
// "{N256}" for a document name that makes "{D}/docs/" and the name 255 and 256 characters long.
std::string Expand(std::string text, const std::string& folder) {
  // The values depend on the sandbox, so they are worked out anew in each call, the two long names
  // too, even for a text without marks. The search minds letter case, which keeps "{D}" and "{d}"
  // apart. "{d}" is there for the row that writes "BASEPATH{D}/docs/": with a folder "/tmp/q"
  // quorin drops the "/" after the key and is left with "tmp/q/docs/", a relative path.
  const std::pair<std::string, std::string> marks[] = {
      {"{D}", folder},
      {"{d}", folder.substr(1)},
      {"{N255}", NameForPath(folder, 255)},
      {"{N256}", NameForPath(folder, 256)}};
  // The marks are replaced one after the other over the whole text, so a text may hold several
  // kinds, and what one mark has put in is searched again for the marks after it.
  for (const auto& [mark, value] : marks) {
    // The search goes on from at, not from the start, and ends when no further copy of this mark
    // is found. A text without the mark is left as it is.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
      // Steps over the value just put in, so that it is not searched for the same mark. With the
      // folder "/tmp/q", "{D}/mail/" becomes "/tmp/q/mail/" and the search resumes at 6, the "/"
      // before "mail".
      at += value.size();
    }
  }
  return text;
}

const std::string kMail = "MAILPATH {D}/mail/";
// The closing "/" matters, since a document's name is joined to this value directly: "a.txt"
// becomes "{D}/docs/a.txt", the file RunCase writes for each row.
const std::string kBase = "BASEPATH {D}/docs/";
// Requests in the tables ask for this list as "a" and the answers show it as "A": names are
// matched without regard to the case of a to z, and are shown in capitals.
const std::string kList = "[A] List A";
// The topic's name, its document and its description, parted by blanks. Its line in an answer is
// "A: First", which kLost and many of the rows' answers count on.
const std::string kTopic = "a a.txt First";

// What quorin does with the same file: its answer appended to an empty dest, or its message.
struct Consequence {
  // Passed through Expand before the run, so "{D}" may be used here. No row names the control file
  // among them.
  Args args;
  // Compared byte for byte with dest after the run, and not passed through Expand, so a mark
  // written here would stay as it is. A refusal such as "FAQ List [A] not found" belongs here as
  // well: it is an answer in dest, and the exit code is then 0.
  std::string answer;
  // What the program itself prints, also compared without Expand. In the rows where quorin stops
  // at the settings, the message is here, the answer is empty and the exit code is 1.
  std::string output = "";
  int exitCode = 0;
  std::string folder = "";  // relative to the sandbox, where quorin runs; empty: the sandbox
};

// The rows fill the fields by position, so a new field belongs at the end with a default, or the
// rows must all change. A row that needs setup but no options writes "{}" for the options to reach
// the last place, as the link loop and the socket do.
struct Case {
  // More than a label for failures: ForThisProfile looks for names that begin with "document path
  // of", and RunCase for names that contain "no ADDRESS line". Renaming such a row, or giving
  // another one of these words, changes what is run or compared.
  std::string name;
  std::string control;  // the bytes, "{D}" expanded
  // Pairs of a path relative to the sandbox and the file's bytes, both passed through Expand.
  // Missing folders on the way are made by RunCase, so "docs/sub/x.txt" is also how a row gets a
  // folder named "sub".
  Files files;
  // Compared in order and in full, after Expand: an extra finding fails the row just as a missing
  // one does. An empty list says that the checker has nothing to report, apart from the note about
  // ADDRESS that RunCase takes out.
  std::vector<std::string> findings;  // the report before its summary line
  // The checker's exit code, not quorin's. It is 1 in the rows with an error among their findings
  // and 0 where there are just warnings and notes, or nothing.
  int exitCode;
  // Without a value RunCase ends after the checker's part. The rows with "--robot" have none,
  // since what they report concerns quorin-robot and a run of quorin would not show it.
  std::optional<Consequence> quorin;
  Args options = {};                              // given to quorin-check before the file
  std::function<void(const Sandbox&)> setup = {};  // links, sockets: what Files cannot write
};

std::string Ctl(const std::vector<std::string>& lines) { return CrLf(lines); }

// The answer to kSendA when the document of kTopic does not open: the topic's line and the rule
// are sent all the same, and the message takes the place of the text. A row whose topic has
// another description, or none, must spell out its own answer.
const std::string kLost = "A: First\r\n--------------------\r\n* Lost in Space\r\n";
// Asks for topic "a" of list "a". The path of dest is absolute because one row runs quorin in the
// folder "elsewhere", while RunCase reads dest in the sandbox folder; a bare "dest" would then be
// another file.
const Args kSendA = {"S", "{D}/dest", "-S", "a", "-C", "a"};
// Asks for the heading and topic lines of list "a", without opening a document, so rows about a
// topic's line can use it whatever its file. The bare "dest" fits as long as quorin runs in the
// sandbox folder itself.
const Args kListA = {"L", "dest", "-S", "a"};
// With this option the checker judges the file as the robot would use it: a missing ADDRESS or
// mail folder, a note otherwise, becomes an error and the exit code 1. A file checked this way
// needs an ADDRESS line unless that error is what the row is about.
const Args kRobot = {"--robot"};

// Holds no severity, as the same words come as a note without "--robot" and as an error with it.
// Besides the two rows that expect it, RunCase uses it to take the note out of other reports, so
// all of them follow a change of the wording here.
const std::string kNoAddress =
    "the settings end here without an ADDRESS line: quorin takes 2:0/0, but quorin-robot must "
    "know whose netmail it answers and does not start";
// The end of a finding, after the quoted folder. That folder is shown with a closing "/" even when
// the line has none: "MAILPATH {D}/nomail" is reported as "{D}/nomail/".
const std::string kNoFolder =
    "does not exist: quorin never reads it, but quorin-robot cannot answer its netmail";

// A byte-order mark in front of the first key, right before it or with blanks between.
const std::vector<std::string> kMarkHidesMailPath = {
    "quorin.Ctl:1: warning: the file begins with a UTF-8 byte-order mark, which hides the key "
    "MAILPATH of this line: quorin passes over the line; save the file without the mark",
    "quorin.Ctl:3: warning: a heading before the settings are complete: the settings reader "
    "passes over it, so no request reaches this list; complete MAILPATH and BASEPATH first",
    "quorin.Ctl:4: error: the file ends without MAILPATH: quorin stops with \"Missing "
    "parameters\""};

// A socket in the document folder, as a program that serves one leaves it.
void SocketDocument(const Sandbox& box) {
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  // A failed ASSERT returns from this function alone, not from RunCase: the row still runs and
  // then fails on its findings as well. ASSERT also needs a function that returns void, which is
  // why the setup functions give no result.
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = box.Path("docs/sock");
  // sun_path is a short array of fixed size. The path must be strictly shorter, because the copy
  // below takes size() + 1 bytes to include the closing zero. The sandbox folder therefore has to
  // have a short path.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // It is bind that creates the entry "sock" in the folder. Nothing has to listen on it: the row
  // needs a name that exists and is not a regular file.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the descriptor does not remove the name: the socket's entry stays in the folder until
  // it is unlinked, so the checker and quorin both still meet it.
  close(s);
}

void LinkLoop(const Sandbox& box) {
  // A link may point to a name that does not exist yet, so the first can be made before the
  // second. The targets have no folder and are looked up beside the links, in "docs": loop1 leads
  // to loop2 and back, and opening either fails with "Too many levels of symbolic links".
  ASSERT_EQ(symlink("loop2", box.Path("docs/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", box.Path("docs/loop2").c_str()), 0);
}

std::vector<Case> SettingsCases() {
  // Several rows sit on a limit. The zone 65536 is 2 to the 16th, so its low 16 bits are 0.
  // ROBOTNAME is tried with 35 and 36 characters. CHARSET counts its " 2" as well: 38 + 2 = 40
  // passes and 39 + 2 = 41 is refused. A second BASEPATH is added to the first, "{D}/" and "docs/"
  // giving "{D}/docs/", while a second ADDRESS replaces the first.
  return {
      {"missing BASEPATH",
       Ctl({kMail, kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: a heading before the settings are complete: the settings reader "
        "passes over it, so no request reaches this list; complete MAILPATH and BASEPATH first",
        "quorin.Ctl:3: error: the file ends without BASEPATH: quorin stops with \"Missing "
        "parameters\""},
       1,
       Consequence{{"F", "dest"}, "", "Missing parameters\r\n", 1}},
      {"text before a key",
       Ctl({kMail, "# BASEPATH {D}/docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: this line holds BASEPATH after other text: quorin passes over "
        "it, since a key must come first on its line (only \";\" marks a comment)",
        "quorin.Ctl:3: warning: a heading before the settings are complete: the settings reader "
        "passes over it, so no request reaches this list; complete MAILPATH and BASEPATH first",
        "quorin.Ctl:4: error: the file ends without BASEPATH: quorin stops with \"Missing "
        "parameters\""},
       1,
       Consequence{{"F", "dest"}, "", "Missing parameters\r\n", 1}},
      {"missing MAILPATH and BASEPATH",
       Ctl({"; nothing but a comment"}),
       {},
       {"quorin.Ctl:1: error: the file ends without MAILPATH and BASEPATH: quorin stops with "
        "\"Missing parameters\""},
       1,
       Consequence{{"F", "dest"}, "", "Missing parameters\r\n", 1}},
      // One mistake, one finding: what follows from the stop is not reported again.
      {"MAILPATH without a value",
       Ctl({"MAILPATH", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: MAILPATH has no value; quorin stops with \"Invalid path to "
        "*.MSG\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid path to *.MSG\r\n", 1}},
      {"comment after an address, shown as written",
       Ctl({"ADDRESS 2:450/100 ; main node", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ADDRESS \"2:450/100 ; main node\" is refused: the node is not a "
        "number (\"100 ; main node\"); a comment after an address is part of it unless an "
        "\"@domain\" comes first; quorin stops with \"Invalid address\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid address\r\n", 1}},
      {"dot in the domain of an address without a point",
       Ctl({"ADDRESS 2:450/100@fido.net", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ADDRESS \"2:450/100@fido.net\" is refused: the node is not a "
        "number (\"100@fido\"); a \".\" after the \"@\" is taken as the point's when the "
        "address has none; quorin stops with \"Invalid address\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid address\r\n", 1}},
      {"zone that 16 bits store as 0",
       Ctl({"ADDRESS 65536:1/1", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ADDRESS \"65536:1/1\" is refused: the zone 65536 is stored as 0 "
        "(only its low 16 bits are kept); quorin stops with \"Invalid address\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid address\r\n", 1}},
      {"BASEPATH = folder",
       Ctl({kMail, "BASEPATH = {D}/docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: error: the value of BASEPATH is \"=\" (\"{D}/docs/\" after the blank is "
        "ignored): quorin drops only the one character after the key, so the \"=\" is part of "
        "the value and every document is answered with \"* Lost in Space\"; write \"BASEPATH "
        "{D}/docs/\"",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\": \"=a.txt\" does not open (No "
        "such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      // quorin never reads MAILPATH: only the robot, which looks for "=/x/", cares.
      {"MAILPATH =folder",
       Ctl({"ADDRESS 2:5020/1", "MAILPATH ={D}/mail/", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: note: the value of MAILPATH is \"={D}/mail/\": quorin drops only the one "
        "character after the key, so the \"=\" is part of the value (quorin never reads it; "
        "quorin-robot looks for that folder); write \"MAILPATH {D}/mail/\""},
       0,
       Consequence{kSendA, "A: First\r\n--------------------\r\nAlpha\r\n"}},
      {"BASEPATH without its closing slash",
       Ctl({kMail, "BASEPATH {D}/docs", kList, kTopic}),
       {},
       {"quorin.Ctl:4: warning: BASEPATH \"{D}/docs\" of line 2 does not end with \"/\": a "
        "document's name is joined to it directly, so \"a.txt\" is read as \"{D}/docsa.txt\"",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\": \"{D}/docsa.txt\" does not open "
        "(No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      // The documents are there from the sandbox, not from where quorin runs.
      {"relative BASEPATH",
       Ctl({kMail, "BASEPATH docs/", kList, kTopic}),
       {{"elsewhere/.keep", ""}},
       {"quorin.Ctl:2: error: BASEPATH \"docs/\" is relative: quorin looks for the documents "
        "from the working folder of whoever runs it (the robot, a mailer), so a request run from "
        "another folder is answered with \"* Lost in Space\"; write an absolute path (the "
        "documents are checked from this folder)"},
       1,
       Consequence{kSendA, kLost, "", 0, "elsewhere"}},
      {"BASEPATH folder that does not exist",
       Ctl({kMail, "BASEPATH {D}/nodocs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: error: the document folder \"{D}/nodocs/\" does not exist: every "
        "document is answered with \"* Lost in Space\"",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\": \"{D}/nodocs/a.txt\" does not "
        "open (No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"MAILPATH folder that does not exist",
       Ctl({"MAILPATH {D}/nomail/", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: the mail folder \"{D}/nomail/\" " + kNoFolder},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"MAILPATH folder that does not exist, for the robot",
       Ctl({"ADDRESS 2:5020/1", "MAILPATH {D}/nomail", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: error: the mail folder \"{D}/nomail/\" " + kNoFolder},
       1,
       std::nullopt,
       kRobot},
      // The robot creates the tosser's busy file there.
      {"TOSSERLOCK in a folder that does not exist, for the robot",
       Ctl({"ADDRESS 2:5020/1", "TOSSERLOCK {D}/nolock/crashmail.prefs.busy", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:2: error: the folder \"{D}/nolock/\" of TOSSERLOCK does not exist: "
        "quorin-robot cannot create the tosser's busy file there, and answers no request"},
       1,
       std::nullopt,
       kRobot},
      {"TOSSERLOCK in a file's place, for quorin",
       Ctl({"TOSSERLOCK {D}/docs/a.txt/crashmail.prefs.busy", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: the folder \"{D}/docs/a.txt/\" of TOSSERLOCK is not a folder: "
        "quorin-robot cannot create the tosser's busy file there, and answers no request"},
       0,
       std::nullopt},
      // The robot opens the folder by the same case-blind rule.
      {"MAILPATH in another letter case, for the robot",
       Ctl({"ADDRESS 2:5020/1", "MAILPATH {D}/MAIL", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: note: the mail folder \"{D}/MAIL/\" is \"{D}/mail/\" in another letter "
        "case: quorin-robot answers the netmail there"},
       0,
       std::nullopt,
       kRobot},
      {"no ADDRESS line",
       Ctl({kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: note: " + kNoAddress},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"no ADDRESS line, for the robot",
       Ctl({kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: error: " + kNoAddress},
       1,
       std::nullopt,
       kRobot},
      {"character after the key dropped",
       Ctl({kMail, "BASEPATH{D}/docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: quorin drops the one character after BASEPATH, \"/\", whatever "
        "it is: the value is \"{d}/docs/\"; put a blank after the key",
        "quorin.Ctl:2: error: BASEPATH \"{d}/docs/\" is relative: quorin looks for the documents "
        "from the working folder of whoever runs it (the robot, a mailer), so a request run from "
        "another folder is answered with \"* Lost in Space\"; write an absolute path (the "
        "documents are checked from this folder)",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\": \"{d}/docs/a.txt\" does not "
        "open (No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"text after a path",
       Ctl({kMail, "BASEPATH {D}/my docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: the value of BASEPATH ends at the first blank: it is "
        "\"{D}/my\", and \"docs/\" is ignored",
        "quorin.Ctl:4: warning: BASEPATH \"{D}/my\" of line 2 does not end with \"/\": a "
        "document's name is joined to it directly, so \"a.txt\" is read as \"{D}/mya.txt\"",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\": \"{D}/mya.txt\" does not open "
        "(No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"BASEPATH given twice before the settings are complete",
       Ctl({"BASEPATH {D}/", "BASEPATH docs/", kMail, kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: a second BASEPATH line before the settings are complete is "
        "added to the value of line 1: BASEPATH is now \"{D}/docs/\""},
       0,
       Consequence{kSendA, "A: First\r\n--------------------\r\nAlpha\r\n"}},
      {"ADDRESS given twice",
       Ctl({"ADDRESS 2:5020/1", "ADDRESS 2:5020/2", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: note: a second ADDRESS line before the settings are complete replaces "
        "the one of line 1"},
       0,
       std::nullopt},
      {"heading before the settings are complete",
       Ctl({kMail, "[Early] Early list", "e a.txt Early", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: a heading before the settings are complete: the settings reader "
        "passes over it, so no request reaches this list; complete MAILPATH and BASEPATH "
        "first"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      // quorin passes over the robot's lines: what they do is the robot's, which its own tests
      // show; the checker takes the robot's rule for their values.
      {"robot setting the robot refuses, a comment on its line",
       Ctl({"REQUESTLIMIT 20 ; lines per message", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: REQUESTLIMIT must be a number from 1 to 1000: quorin-robot does "
        "not start on this file; a \";\" here is part of the value, so put a comment on a line "
        "of its own"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\n"}},
      {"quorin-freq setting it refuses",
       Ctl({"FREQLIMIT 500", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: FREQLIMIT must be a number from 1 to 100: quorin-freq does not "
        "start on this file"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\n"}},
      {"robot name of 35 characters",
       Ctl({"ROBOTNAME " + std::string(35, 'n'), kMail, kBase, kList, kTopic}),
       {},
       {},
       0,
       std::nullopt},
      {"robot name too long for a stored message",
       Ctl({"ROBOTNAME " + std::string(36, 'n'), "ADDRESS 2:5020/1", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:1: error: ROBOTNAME is longer than the 35 characters of a name: "
        "quorin-robot does not start on this file"},
       1,
       std::nullopt,
       kRobot},
      {"charset of 40 characters",
       Ctl({"CHARSET " + std::string(38, 'C') + " 2", kMail, kBase, kList, kTopic}),
       {},
       {},
       0,
       std::nullopt},
      {"charset of 41 characters",
       Ctl({"CHARSET " + std::string(39, 'C') + " 2", "ADDRESS 2:5020/1", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:1: error: CHARSET is longer than 40 characters: quorin-robot does not start "
        "on this file"},
       1,
       std::nullopt,
       kRobot},
      {"robot name with a comment after it",
       Ctl({"  robotname  FAQ ; the robot's name", "CHARSET CP437 2", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:1: note: the robot's name is \"FAQ ; the robot's name\": a \";\" on a "
        "ROBOTNAME line is part of the name, not a comment, so no request is written to it and "
        "quorin-robot answers none; put a comment on a line of its own"},
       0,
       std::nullopt},
      // The robot would be deaf: with --robot it is an error, and the robot does not start.
      {"robot name with a comment after it, for the robot",
       Ctl({"ROBOTNAME FAQ ; the robot's name", "ADDRESS 2:5020/1", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:1: error: the robot's name is \"FAQ ; the robot's name\": a \";\" on a "
        "ROBOTNAME line is part of the name, not a comment, so no request is written to it and "
        "quorin-robot answers none; put a comment on a line of its own"},
       1,
       std::nullopt,
       kRobot},
      {"run limit of 0, for the robot",
       Ctl({"RUNLIMIT 0", "ADDRESS 2:5020/1", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: RUNLIMIT must be a number from 1 to 100000: quorin-robot does not "
        "start on this file"},
       1,
       std::nullopt,
       kRobot},
      {"charset with a comment after it, for the robot",
       Ctl({"CHARSET CP437 2 ; ours", "ADDRESS 2:5020/1", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: warning: the value of CHARSET is \"CP437 2 ; ours\": a \";\" on a "
        "robot setting's line is part of its value, not a comment; put a comment on a line of "
        "its own"},
       0,
       std::nullopt,
       kRobot},
      {"byte-order mark that hides a key",
       "\xEF\xBB\xBF" + Ctl({kMail, kBase, kList, kTopic}),
       {},
       kMarkHidesMailPath,
       1,
       Consequence{{"F", "dest"}, "", "Missing parameters\r\n", 1}},
      {"byte-order mark and blanks before a key",
       "\xEF\xBB\xBF  " + Ctl({kMail, kBase, kList, kTopic}),
       {},
       kMarkHidesMailPath,
       1,
       Consequence{{"F", "dest"}, "", "Missing parameters\r\n", 1}},
      // The key it hides is given again: quorin reads the settings fine.
      {"byte-order mark that hides a key given again",
       "\xEF\xBB\xBF" + Ctl({kMail, kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: warning: the file begins with a UTF-8 byte-order mark, which hides the "
        "key MAILPATH of this line: quorin passes over the line; save the file without the "
        "mark"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"byte-order mark before a comment",
       "\xEF\xBB\xBF" + Ctl({"; Quorin", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: the file begins with a UTF-8 byte-order mark: quorin reads its "
        "three bytes as text of this line; save the file without the mark"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
  };
}

// Here the settings are complete and the mistakes lie in the lists, topics and documents, or in
// the bytes and line ends of the file. In a topic that no request reaches, a missing document is
// not reported: "none.txt" stands in such rows to show this, and gets an error just where the
// topic can be asked for.
std::vector<Case> CatalogueCases() {
  // Behind "a a.txt ", which is 8 characters, this makes a line of 308. quorin reads 255 of them
  // and loses 53, so 255 - 8 = 247 letters are left in the answer. Behind "; " it makes a comment
  // of 302 characters, where the loss matters to nobody and no finding is due.
  std::string longText(300, 'x');
  // One below the 255 characters of a line, so the control line itself is read whole. The display
  // line is what overflows: 254 letters and ":" make 255, and the blank after the colon is cut. As
  // the line holds nothing else, the topic also has no file name, hence the second finding.
  std::string longTopic(254, 't');
  // The answer to kSendA when all is well. Rows that bring a document of their own give it the
  // same text, "Alpha", so that this answer fits them too.
  const std::string kFirstA = "A: First\r\n--------------------\r\nAlpha\r\n";
  // In the character 26 row "before" and CR LF are 8 bytes, which puts the character at byte 9.
  // Its literal is split after "\x1a" because a hex escape takes in all hex digits that follow,
  // and the "a" and "f" of "after" are such digits. In the row outside ASCII the second byte is 84
  // in the file and A4 in the request; neither is changed by the case rule, so the names differ.
  return {
      // A topic named like a setting is the topic it is.
      {"topic named like a setting, given twice",
       Ctl({kMail, kBase, kList, "address address.txt Our postal address",
            "Address b.txt Again"}),
       {{"docs/address.txt", "Street\r\n"}},
       {"quorin.Ctl:5: warning: no request reaches topic \"ADDRESS\": it is given twice in list "
        "\"A\" (first at line 4), and quorin always answers with the first"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "address"},
                   "ADDRESS: Our postal address\r\n--------------------\r\nStreet\r\n"}},
      {"topic named like a setting, its document missing",
       Ctl({kMail, kBase, kList, "mailpath mailpath.txt Where mail goes"}),
       {},
       {"quorin.Ctl:4: error: document \"mailpath.txt\" of topic \"MAILPATH\": "
        "\"{D}/docs/mailpath.txt\" does not open (No such file or directory): quorin answers "
        "\"* Lost in Space\""},
       1,
       Consequence{{"S", "dest", "-S", "a", "-C", "mailpath"},
                   "MAILPATH: Where mail goes\r\n--------------------\r\n* Lost in Space\r\n"}},
      {"settings line after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "ADDRESS 2:5020/1"}),
       {},
       {"quorin.Ctl:5: note: the topic ADDRESS looks like an ADDRESS setting; the settings "
        "ended at line 2, so a setting goes above that line",
        "quorin.Ctl:5: error: document \"2:5020/1\" of topic \"ADDRESS\": "
        "\"{D}/docs/2:5020/1\" does not open (No such file or directory): quorin answers \"* "
        "Lost in Space\""},
       1,
       Consequence{{"S", "dest", "-S", "a", "-C", "address"},
                   "ADDRESS: \r\n--------------------\r\n* Lost in Space\r\n"}},
      {"robot setting after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "ROBOTNAME Faq"}),
       {{"docs/Faq", "About the robot\r\n"}},
       {"quorin.Ctl:5: note: the topic ROBOTNAME looks like the robot's ROBOTNAME setting, "
        "which the robot never reads here; the settings ended at line 2, so a setting goes "
        "above that line"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\nROBOTNAME: \r\n"}},
      {"quorin-freq setting after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "FREQNAME Info"}),
       {{"docs/Info", "About the file requests\r\n"}},
       {"quorin.Ctl:5: note: the topic FREQNAME looks like quorin-freq's FREQNAME setting, "
        "which quorin-freq never reads here; the settings ended at line 2, so a setting goes "
        "above that line"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\nFREQNAME: \r\n"}},
      {"no list at all",
       Ctl({kMail, kBase, "; the catalogue is still to come"}),
       {},
       {"quorin.Ctl:3: warning: the catalogue holds no list: quorin F answers with nothing, and "
        "every L and S with \"FAQ List [...] not found\""},
       0,
       Consequence{kListA, "FAQ List [A] not found\r\n"}},
      {"topics that begin with a key word",
       Ctl({kMail, kBase, kList, "addressbook a.txt Addresses", "charsets a.txt Charsets"}),
       {},
       {},
       0,
       Consequence{kListA, "[A] List A\r\nADDRESSBOOK: Addresses\r\nCHARSETS: Charsets\r\n"}},
      {"topic before the first heading",
       Ctl({kMail, kBase, "stray none.txt Stray", kList, kTopic}),
       {},
       {"quorin.Ctl:3: warning: no request reaches topic \"STRAY\": it comes before the first "
        "heading"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "stray"}, "Topic 'STRAY' not found!\r\n"}},
      {"heading without ]",
       Ctl({kMail, kBase, kList, kTopic, "[B List B", "b none.txt Bee"}),
       {},
       {"quorin.Ctl:5: warning: a heading without \"]\" is no list: it ends list \"A\", and no "
        "request reaches the topics after it up to the next heading",
        "quorin.Ctl:6: warning: no request reaches topic \"B\": it follows the heading without "
        "\"]\" of line 5"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\n"}},
      {"first heading without ]",
       Ctl({kMail, kBase, "[B List B", "b none.txt Bee", kList, kTopic}),
       {},
       {"quorin.Ctl:3: warning: a heading without \"]\" is no list: no request reaches the "
        "topics after it up to the next heading",
        "quorin.Ctl:4: warning: no request reaches topic \"B\": it follows the heading without "
        "\"]\" of line 3"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"list given twice, a missing document in the second",
       Ctl({kMail, kBase, kList, kTopic, "[a] Again", "b none.txt Bee"}),
       {},
       {"quorin.Ctl:5: warning: list \"A\" is given twice (first at line 3): quorin always "
        "finds the first, so no L or S request reaches this one or its topics",
        "quorin.Ctl:6: warning: no request reaches topic \"B\": no L or S request reaches its "
        "list, of line 5"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "b"}, "Topic 'B' not found!\r\n"}},
      {"topic given twice in a list",
       Ctl({kMail, kBase, kList, kTopic, "A none.txt Second"}),
       {},
       {"quorin.Ctl:5: warning: no request reaches topic \"A\": it is given twice in list \"A\" "
        "(first at line 4), and quorin always answers with the first"},
       0,
       Consequence{kSendA, kFirstA}},
      {"empty list name",
       Ctl({kMail, kBase, "[] Misc", kTopic}),
       {},
       {"quorin.Ctl:3: warning: list \"\": the name is empty, so no L or S request reaches this "
        "list or its topics (F shows its heading)",
        "quorin.Ctl:4: warning: no request reaches topic \"A\": no L or S request reaches its "
        "list, of line 3"},
       0,
       Consequence{{"L", "dest"}, "FAQ List [] not found\r\n"}},
      {"list name with a blank",
       Ctl({kMail, kBase, "[my faq] Mine", kTopic}),
       {},
       {"quorin.Ctl:3: warning: list \"MY FAQ\": the name holds a blank, where a request's words "
        "end, so no L or S request reaches this list or its topics (F shows its heading)",
        "quorin.Ctl:4: warning: no request reaches topic \"A\": no L or S request reaches its "
        "list, of line 3"},
       0,
       Consequence{{"L", "dest", "-S", "my faq"}, "FAQ List [MY] not found\r\n"}},
      {"list named like an option",
       Ctl({kMail, kBase, "[-s] Dash", kTopic}),
       {},
       {"quorin.Ctl:3: warning: list \"-S\": a request takes -S and -C as its options, never as "
        "a name, so no L or S request reaches this list or its topics (F shows its heading)",
        "quorin.Ctl:4: warning: no request reaches topic \"A\": no L or S request reaches its "
        "list, of line 3"},
       0,
       Consequence{{"L", "dest", "-S", "-s"}, "FAQ List [] not found\r\n"}},
      {"topic named like an option",
       Ctl({kMail, kBase, kList, kTopic, "-c none.txt Dash"}),
       {},
       {"quorin.Ctl:5: warning: no request reaches topic \"-C\": a request takes -S and -C as "
        "its options, never as a name"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "-c"}, "Topic '' not found!\r\n"}},
      {"character after ] dropped",
       Ctl({kMail, kBase, "[a]Frequently asked", kTopic}),
       {},
       {"quorin.Ctl:3: warning: quorin drops the one character after \"]\", \"F\", whatever it "
        "is: F shows \"[A] requently asked\"; put a blank after \"]\""},
       0,
       Consequence{{"F", "dest"}, "[A] requently asked\r\n"}},
      {"comment after a topic's description",
       Ctl({kMail, kBase, kList, "a a.txt First ; ask the sysop"}),
       {},
       {"quorin.Ctl:4: warning: a \";\" in a topic's description is no comment: quorin sends \"; "
        "ask the sysop\" in the topic's line"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First ; ask the sysop\r\n"}},
      {"topic without a file name",
       Ctl({kMail, kBase, kList, "a"}),
       {},
       {"quorin.Ctl:4: error: topic \"A\" has no file name: \"{D}/docs/\" does not open (Is a "
        "directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, "A: \r\n--------------------\r\n* Lost in Space\r\n"}},
      {"topic without a file name when BASEPATH names a file",
       Ctl({kMail, "BASEPATH {D}/docs/a.txt", kList, "a"}),
       {},
       {"quorin.Ctl:4: warning: topic \"A\" has no file name: quorin sends the file that "
        "BASEPATH \"{D}/docs/a.txt\" names"},
       0,
       Consequence{kSendA, "A: \r\n--------------------\r\nAlpha\r\n"}},
      {"document that does not exist",
       Ctl({kMail, kBase, kList, "a none.txt First"}),
       {},
       {"quorin.Ctl:4: error: document \"none.txt\" of topic \"A\": \"{D}/docs/none.txt\" does "
        "not open (No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"document that is a folder",
       Ctl({kMail, kBase, kList, "a sub First"}),
       {{"docs/sub/x.txt", "x"}},
       {"quorin.Ctl:4: error: document \"sub\" of topic \"A\": \"{D}/docs/sub\" does not open "
        "(Is a directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      // The host's one rule for a document that is not there, as quorin applies it.
      {"document that is a loop of symbolic links",
       Ctl({kMail, kBase, kList, "a loop1 First"}),
       {},
       {"quorin.Ctl:4: error: document \"loop1\" of topic \"A\": \"{D}/docs/loop1\" does not "
        "open (Too many levels of symbolic links): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost},
       {},
       LinkLoop},
      {"document that is a socket",
       Ctl({kMail, kBase, kList, "a sock First"}),
       {},
       {"quorin.Ctl:4: error: document \"sock\" of topic \"A\": \"{D}/docs/sock\" does not open "
        "(a device or a socket, not a file): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost},
       {},
       SocketDocument},
      {"document named like a DOS device",
       Ctl({kMail, kBase, kList, "a Aux.txt First"}),
       {{"docs/Aux.txt", "Alpha\r\n"}},
       {"quorin.Ctl:4: warning: document \"Aux.txt\" of topic \"A\": \"Aux.txt\" names a device "
        "on Windows, whatever its extension, so the same catalogue there answers \"* Lost in "
        "Space\"; rename the document"},
       0,
       Consequence{kSendA, kFirstA}},
      {"document path of 255 characters",
       Ctl({kMail, kBase, kList, "a {N255} First"}),
       {{"docs/{N255}", "Alpha\r\n"}},
       {},
       0,
       Consequence{kSendA, kFirstA}},
      {"document path of 256 characters",
       Ctl({kMail, kBase, kList, "a {N256} First"}),
       {{"docs/{N256}", "Alpha\r\n"}},
       {"quorin.Ctl:4: error: document \"{N256}\" of topic \"A\": BASEPATH and the file name "
        "are longer than 255 characters together: quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"document with a character 26 before its end",
       Ctl({kMail, kBase, kList, "a z.txt First"}),
       {{"docs/z.txt", "before\r\n\x1a" "after\r\n"}},
       {"quorin.Ctl:4: warning: document \"z.txt\" of topic \"A\" holds a character 26 "
        "(Ctrl-Z) at byte 9 with more after it: quorin sends only what comes before it"},
       0,
       Consequence{kSendA, "A: First\r\n--------------------\r\nbefore\r\n"}},
      {"control-file line longer than 255 characters",
       Ctl({kMail, kBase, kList, "a a.txt " + longText}),
       {},
       {"quorin.Ctl:4: warning: line of 308 characters: quorin reads only its first 255, up to "
        "\"xxxxxxxxxxxxxxxxxxxx\", and loses the other 53"},
       0,
       Consequence{kListA, "[A] List A\r\nA: " + std::string(247, 'x') + "\r\n"}},
      {"control-file line of exactly 255 characters",
       Ctl({kMail, kBase, kList, "a a.txt " + std::string(247, 'x')}),
       {},
       {},
       0,
       Consequence{kListA, "[A] List A\r\nA: " + std::string(247, 'x') + "\r\n"}},
      {"comment line longer than 255 characters",
       Ctl({kMail, kBase, kList, "; " + longText, kTopic}),
       {},
       {},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\n"}},
      {"topic that pushes \": \" out of its display line",
       Ctl({kMail, kBase, kList, longTopic}),
       {},
       {"quorin.Ctl:4: warning: the topic is 254 characters long: its display line is cut at "
        "255 characters before \": \" is complete, so the description is lost",
        "quorin.Ctl:4: error: topic \"" + std::string(254, 'T') + "\" has no file name: "
        "\"{D}/docs/\" does not open (Is a directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{kListA, "[A] List A\r\n" + std::string(254, 'T') + ":\r\n"}},
      {"character 26 before the end of the control file",
       Ctl({kMail, kBase, kList, kTopic}) + "\x1a" + Ctl({"[B] List B", "b a.txt Bee"}),
       {},
       {"quorin.Ctl:5: warning: a character 26 (Ctrl-Z) ends the data here: quorin never reads "
        "what follows it; remove it"},
       0,
       Consequence{{"L", "dest", "-S", "b"}, "FAQ List [B] not found\r\n"}},
      {"character 26 as the last byte",
       Ctl({kMail, kBase, kList, kTopic}) + "\x1a",
       {},
       {},
       0,
       std::nullopt},
      {"mixed line ends",
       Ctl({kMail, kBase, kList}) + kTopic + "\n",
       {},
       {"quorin.Ctl:4: note: this line ends with LF, line 1 with CR LF: mixed line ends (quorin "
        "reads them alike; some editors do not)"},
       0,
       Consequence{kListA, "[A] List A\r\nA: First\r\n"}},
      // Lines as an editor counts them: the finding of the last line names line 5, not 6.
      {"lone CR inside a line",
       Ctl({kMail, kBase, kList, "a a.txt First\rb b.txt Bee", "c none.txt Cee"}),
       {{"docs/b.txt", "Beta\r\n"}},
       {"quorin.Ctl:4: warning: a lone CR (character 13) after \"a a.txt First\" ends a line "
        "for quorin, though not for an editor: quorin reads \"b b.txt Bee\" as a line of its "
        "own",
        "quorin.Ctl:5: error: document \"none.txt\" of topic \"C\": \"{D}/docs/none.txt\" does "
        "not open (No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{{"S", "dest", "-S", "a", "-C", "b"},
                   "B: Bee\r\n--------------------\r\nBeta\r\n"}},
      {"a file converted twice: CR CR LF",
       kMail + "\r\r\n" + kBase + "\r\r\n" + kList + "\r\r\nc none.txt Cee\r\r\n",
       {},
       {"quorin.Ctl:1: note: this line ends with CR CR LF: quorin ends a line at the first CR "
        "and reads an empty line after it, which changes nothing (not repeated for later lines)",
        "quorin.Ctl:4: error: document \"none.txt\" of topic \"C\": \"{D}/docs/none.txt\" does "
        "not open (No such file or directory): quorin answers \"* Lost in Space\""},
       1,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nC: Cee\r\n"}},
      {"list name outside ASCII",
       Ctl({kMail, kBase, "[\xC3\x84rger] Trouble", kTopic}),
       {},
       {"quorin.Ctl:3: note: list name \"\xC3\x84RGER\" holds bytes outside ASCII: only a to z "
        "are matched without regard to case, so a request must write the others exactly as "
        "here"},
       0,
       Consequence{{"L", "dest", "-S", "\xC3\xA4rger"}, "FAQ List [\xC3\xA4RGER] not found\r\n"}},
  };
}

// The dos profile opens a name cut to its first 79 characters, its system's own rule: the rows
// at the 255-character limit are the os2 profile's.
bool ForThisProfile(const Case& c) {
  // rfind with position 0 can match at the start alone, so this asks whether the name begins with
  // these words. Where the two limits are equal all rows run; elsewhere the rows of 255 and 256
  // characters are left out and the others stay.
  return kOpenNameLimit == kShortTextMax || c.name.rfind("document path of", 0) != 0;
}

// Builds the row's files, runs the checker on them and compares its report, then runs quorin on
// the same control file and compares what it leaves in dest. The order matters: the files must be
// complete before the checker looks, and dest is emptied just before quorin adds to it.
void RunCase(const Case& c) {
  // A plain return, not a GTEST_SKIP, which would mark the whole test as skipped although its
  // other rows have run.
  if (!ForThisProfile(c)) return;
  // All rows of a table share one test, so a failure would not tell which row it came from. The
  // trace adds the row's name to each failure until this function returns.
  SCOPED_TRACE(c.name);
  // A sandbox for each row, so files, links and dest of one row cannot change the findings of the
  // next.
  Sandbox box;
  // Both folders exist in each row, so kMail and kBase cause no finding by themselves. A row about
  // a missing folder names another one, such as "nomail" or "nodocs".
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  box.Write("docs/a.txt", "Alpha\r\n");
  for (const auto& [path, bytes] : c.files) {
    // The path is expanded as well as the bytes: "docs/{N255}" has to become the very name that
    // the control file gets from the same mark.
    std::string name = Expand(path, box.folder());
    size_t slash = name.rfind('/');
    // Makes the part before the last "/": "docs/sub" for "docs/sub/x.txt". For "docs/address.txt"
    // that is "docs", which is already there, so MakeFolder must accept an existing folder. A name
    // without a "/" goes straight into the sandbox.
    if (slash != std::string::npos) box.MakeFolder(name.substr(0, slash));
    box.Write(name, Expand(bytes, box.folder()));
  }
  // Runs after the folders are made, since the links and the socket go into "docs", and before the
  // checker, which has to find them. An empty std::function must not be called: it would throw,
  // hence the test.
  if (c.setup) c.setup(box);
  box.WriteControl(Expand(c.control, box.folder()));
  std::string checker = PlaceChecker(box);
  Args checkerArgs = c.options;
  // The file comes after the options and is given by its bare name. The findings repeat the name
  // as given, which is why the expected ones begin with "quorin.Ctl:" and not with a path.
  checkerArgs.push_back("quorin.Ctl");
  // The checker runs in the sandbox folder, where the bare file name is found. The row with the
  // relative "docs/" needs this too: from here its document opens, so the relative path is the one
  // finding.
  CheckRun run = RunProgram(checker, checkerArgs, box.folder());
  std::vector<std::string> lines = Lines(run.output);
  // back() and pop_back() below are undefined on an empty vector, so this has to be an ASSERT. It
  // leaves just this row; the loop in the test goes on with the next.
  ASSERT_FALSE(lines.empty());
  // The blank after the colon tells the summary from a finding, which has a line number there, as
  // in "quorin.Ctl:4: error". rfind at position 0 gives 0 when the line starts this way.
  EXPECT_EQ(lines.back().rfind("quorin.Ctl: ", 0), 0u) << "the summary comes last";
  lines.pop_back();
  // Most files here lack an ADDRESS line, which only the robot needs: its note has rows of its
  // own.
  if (c.name.find("no ADDRESS line") == std::string::npos) {
    // The severity is part of what is looked for, so the error that "--robot" makes of the same
    // words stays in the report and would fail a robot row that forgot its ADDRESS line.
    std::erase_if(lines, [](const std::string& l) {
      return l.find(": note: " + kNoAddress) != std::string::npos;
    });
  }
  std::vector<std::string> expected;
  for (const std::string& f : c.findings) expected.push_back(Expand(f, box.folder()));
  // Compares the two lists as a whole: number, order and wording must agree. That also covers the
  // rule that one mistake is not reported twice by way of what follows from it.
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(run.exitCode, c.exitCode);
  // The findings are the program's normal output, even when they are errors and the exit code is
  // 1. Its error output must stay empty in each row.
  EXPECT_EQ(run.errors, "");
  if (!c.quorin) return;
  const Consequence& q = *c.quorin;
  // quorin appends its answer, so from an empty dest what is read at the end is the answer of this
  // run alone. When quorin stops with a message dest stays empty, which is what those rows expect.
  box.Write("dest", "");
  RunOptions options;
  // Set just for a row that names a folder; the others keep the default of RunOptions. The folder
  // must exist by now: the row that uses "elsewhere" creates it by writing the file
  // "elsewhere/.keep".
  if (!q.folder.empty()) options.workingFolder = box.Path(q.folder);
  Args args;
  for (const std::string& a : q.args) args.push_back(Expand(a, box.folder()));
  RunResult r = box.Run(args, options);
  // These three are EXPECT, not ASSERT, so a wrong exit code does not hide the message and the
  // answer, which say more about what went wrong.
  EXPECT_EQ(r.exitCode, q.exitCode);
  EXPECT_EQ(r.output, q.output);
  // Read in the sandbox folder whatever folder quorin ran in, so a row that runs it elsewhere must
  // give dest by its full path, as kSendA does.
  EXPECT_EQ(box.Read("dest"), q.answer);
}

// One test for the whole table. A row that fails, even at an ASSERT inside RunCase, does not stop
// the loop, so one run shows all the rows that are wrong.
TEST(CheckFindings, EachSettingsMistakeItsFindingAndWhatQuorinDoes) {
  // The table is a temporary, but a range-based for keeps it alive until the loop ends, so the
  // reference to each row stays valid while RunCase uses it.
  for (const Case& c : SettingsCases()) RunCase(c);
}

// Kept apart from the settings table so that a failure already tells whether the rules for the
// settings or those for the catalogue are concerned. Both go through the same RunCase, so a row
// can move from one table to the other unchanged, as long as it does not use that table's local
// strings.
TEST(CheckFindings, EachCatalogueMistakeItsFindingAndWhatQuorinDoes) {
  for (const Case& c : CatalogueCases()) RunCase(c);
}

}  // namespace
