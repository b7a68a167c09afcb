// quorin-check through the real program: a table of small control files with one mistake each,
// the exact findings and lines it reports, its exit code, and for each mistake in how quorin
// reads a line, a run of the real quorin on the same file that shows what the finding says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

// "{D}" stands for the sandbox folder, "{d}" for it without its leading "/".
std::string Expand(std::string text, const std::string& folder) {
  for (size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at)) {
    text.replace(at, 3, folder);
  }
  for (size_t at = text.find("{d}"); at != std::string::npos; at = text.find("{d}", at)) {
    text.replace(at, 3, folder.substr(1));
  }
  return text;
}

const std::string kMail = "MAILPATH {D}/mail/";
const std::string kBase = "BASEPATH {D}/docs/";
const std::string kList = "[A] List A";
const std::string kTopic = "a a.txt First";

// What quorin does with the same file: its answer appended to an empty dest, or its message.
struct Consequence {
  Args args;
  std::string answer;
  std::string output = "";
  int exitCode = 0;
  std::string folder = "";  // relative to the sandbox, where quorin runs; empty: the sandbox
};

struct Case {
  std::string name;
  std::string control;  // the bytes, "{D}" expanded
  Files files;
  std::vector<std::string> findings;  // the report before its summary line
  int exitCode;
  std::optional<Consequence> quorin;
};

std::string Ctl(const std::vector<std::string>& lines) { return CrLf(lines); }

const std::string kLost = "A: First\r\n--------------------\r\n* Lost in Space\r\n";
const Args kSendA = {"S", "{D}/dest", "-S", "a", "-C", "a"};

// A byte-order mark in front of the first key, right before it or with blanks between.
const std::vector<std::string> kMarkHidesMailPath = {
    "quorin.Ctl:1: error: the file begins with a UTF-8 byte-order mark, which hides the key "
    "MAILPATH of this line: quorin passes over the line; save the file without the mark",
    "quorin.Ctl:3: warning: a heading before the settings are complete: the settings reader "
    "passes over it, so this list is not in the catalogue; complete MAILPATH and BASEPATH first",
    "quorin.Ctl:4: error: the file ends without MAILPATH: quorin stops with \"Missing "
    "parameters\""};

std::vector<Case> Cases() {
  std::string longText(300, 'x');
  std::string longTopic(254, 't');
  return {
      {"missing BASEPATH",
       Ctl({kMail, kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: a heading before the settings are complete: the settings reader "
        "passes over it, so this list is not in the catalogue; complete MAILPATH and BASEPATH "
        "first",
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
        "passes over it, so this list is not in the catalogue; complete MAILPATH and BASEPATH "
        "first",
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
      {"comment after an address",
       Ctl({"ADDRESS 2:450/100 ; main node", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ADDRESS \"2:450/100 ; MAIN NODE\" is refused: the node is not a "
        "number (\"100 ; MAIN NODE\"); a comment after an address is part of it unless an "
        "\"@domain\" comes first; quorin stops with \"Invalid address\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid address\r\n", 1}},
      {"dot in the domain of an address without a point",
       Ctl({"ADDRESS 2:450/100@fido.net", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ADDRESS \"2:450/100@FIDO.NET\" is refused: the node is not a "
        "number (\"100@FIDO\"); a \".\" after the \"@\" is taken as the point's when the "
        "address has none; quorin stops with \"Invalid address\""},
       1,
       Consequence{{"F", "dest"}, "", "Invalid address\r\n", 1}},
      {"BASEPATH = folder",
       Ctl({kMail, "BASEPATH = {D}/docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: error: the value of BASEPATH is \"=\" (\"{D}/docs/\" after the blank is "
        "ignored): quorin drops only the one character after the key, so the \"=\" is part of "
        "the value and every document is answered with \"* Lost in Space\"; write \"BASEPATH "
        "{D}/docs/\""},
       1,
       Consequence{kSendA, kLost}},
      {"BASEPATH without its closing slash",
       Ctl({kMail, "BASEPATH {D}/docs", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: BASEPATH \"{D}/docs\" does not end with \"/\": a document's "
        "name is joined to it directly (\"{D}/docsabout.txt\")",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\" does not exist under BASEPATH "
        "\"{D}/docs\": quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"relative BASEPATH",
       Ctl({kMail, "BASEPATH docs/", kList, kTopic}),
       {{"elsewhere/.keep", ""}},
       {"quorin.Ctl:2: warning: BASEPATH \"docs/\" is relative: quorin takes it from the "
        "working folder of whoever runs it; write an absolute path"},
       0,
       Consequence{kSendA, kLost, "", 0, "elsewhere"}},
      {"BASEPATH folder that does not exist",
       Ctl({kMail, "BASEPATH {D}/nodocs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: the document folder \"{D}/nodocs/\" does not exist: every "
        "document is answered with \"* Lost in Space\""},
       0,
       Consequence{kSendA, kLost}},
      {"MAILPATH folder that does not exist",
       Ctl({"MAILPATH {D}/nomail/", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: the mail folder \"{D}/nomail/\" does not exist (quorin never "
        "reads it; the robot needs it)"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"MAILPATH folder without its closing slash that does not exist",
       Ctl({"MAILPATH {D}/nomail", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: note: the mail folder \"{D}/nomail/\" does not exist (quorin never "
        "reads it; the robot needs it)"},
       0,
       std::nullopt},
      {"character after the key dropped",
       Ctl({kMail, "BASEPATH{D}/docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: quorin drops the one character after BASEPATH, \"/\", whatever "
        "it is: the value is \"{d}/docs/\"; put a blank after the key",
        "quorin.Ctl:2: warning: BASEPATH \"{d}/docs/\" is relative: quorin takes it from the "
        "working folder of whoever runs it; write an absolute path"},
       0,
       Consequence{kSendA, kLost}},
      {"text after a path",
       Ctl({kMail, "BASEPATH {D}/my docs/", kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: the value of BASEPATH ends at the first blank: it is "
        "\"{D}/my\", and \"docs/\" is ignored",
        "quorin.Ctl:2: warning: BASEPATH \"{D}/my\" does not end with \"/\": a document's name "
        "is joined to it directly (\"{D}/myabout.txt\")",
        "quorin.Ctl:4: error: document \"a.txt\" of topic \"A\" does not exist under BASEPATH "
        "\"{D}/my\": quorin answers \"* Lost in Space\""},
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
       {"quorin.Ctl:2: warning: a second ADDRESS line before the settings are complete "
        "replaces the one of line 1"},
       0,
       std::nullopt},
      {"heading before the settings are complete",
       Ctl({kMail, "[Early] Early list", "e a.txt Early", kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:2: warning: a heading before the settings are complete: the settings reader "
        "passes over it, so this list is not in the catalogue; complete MAILPATH and BASEPATH "
        "first"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
      {"settings line after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "ADDRESS 2:5020/1"}),
       {},
       {"quorin.Ctl:5: warning: an ADDRESS line after the settings ended at line 2 is no "
        "setting: quorin reads it as the topic \"ADDRESS\" of list \"A\"; move it above line 2"},
       0,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\nADDRESS: \r\n"}},
      {"no list at all",
       Ctl({kMail, kBase, "; the catalogue is still to come"}),
       {},
       {"quorin.Ctl:3: warning: the catalogue holds no list: quorin F answers with nothing, and "
        "every L and S with \"FAQ List [...] not found\""},
       0,
       Consequence{{"L", "dest", "-S", "a"}, "FAQ List [A] not found\r\n"}},
      {"topics that begin with a key word",
       Ctl({kMail, kBase, kList, "addressbook a.txt Addresses", "charsets a.txt Charsets"}),
       {},
       {},
       0,
       Consequence{{"L", "dest", "-S", "a"},
                   "[A] List A\r\nADDRESSBOOK: Addresses\r\nCHARSETS: Charsets\r\n"}},
      {"robot setting after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "ROBOTNAME Faq"}),
       {},
       {"quorin.Ctl:5: warning: the robot setting ROBOTNAME after the settings ended at line 2 "
        "is no setting: the robot never reads it, and quorin reads it as the topic "
        "\"ROBOTNAME\" of list \"A\"; move it above line 2"},
       0,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\nROBOTNAME: \r\n"}},
      // quorin passes over the robot's lines: what they do is the robot's, which its own tests
      // show; the checker takes the robot's rule for their values.
      {"robot setting the robot refuses, a comment on its line",
       Ctl({"REQUESTLIMIT 20 ; lines per message", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: REQUESTLIMIT must be a number from 1 to 1000: quorin-robot does "
        "not start on this file; a \";\" here is part of the value, so put a comment on a line "
        "of its own"},
       1,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\n"}},
      {"quorin-freq setting it refuses",
       Ctl({"FREQLIMIT 500", "FREQNAME FAQ.TXT", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: FREQLIMIT must be a number from 1 to 100: quorin-freq does not "
        "start on this file",
        "quorin.Ctl:2: error: FREQNAME must be one word of letters, digits, _ or -: quorin-freq "
        "does not start on this file"},
       1,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\n"}},
      {"quorin-freq setting after the settings' end",
       Ctl({kMail, kBase, kList, kTopic, "FREQNAME Info"}),
       {},
       {"quorin.Ctl:5: warning: the quorin-freq setting FREQNAME after the settings ended at "
        "line 2 is no setting: quorin-freq never reads it, and quorin reads it as the topic "
        "\"FREQNAME\" of list \"A\"; move it above line 2"},
       0,
       std::nullopt},
      {"robot name too long for a stored message",
       Ctl({"ROBOTNAME " + std::string(36, 'n'), kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: error: ROBOTNAME is longer than the 35 characters of a name: "
        "quorin-robot does not start on this file"},
       1,
       std::nullopt},
      {"robot name with a comment after it",
       Ctl({"  robotname  FAQ ; the robot's name", "CHARSET CP437 2", kMail, kBase, kList,
            kTopic}),
       {},
       {"quorin.Ctl:1: warning: the value of ROBOTNAME is \"FAQ ; the robot's name\": a \";\" on "
        "a robot setting's line is part of its value, not a comment; put a comment on a line of "
        "its own"},
       0,
       std::nullopt},
      {"topic before the first heading",
       Ctl({kMail, kBase, "stray a.txt Stray", kList, kTopic}),
       {},
       {"quorin.Ctl:3: warning: topic \"STRAY\" belongs to no list (it comes before the first "
        "heading): no request reaches it"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "stray"}, "Topic 'STRAY' not found!\r\n"}},
      {"heading without ]",
       Ctl({kMail, kBase, kList, kTopic, "[B List B", "b a.txt Bee"}),
       {},
       {"quorin.Ctl:5: warning: a heading without \"]\" is no list: it ends list \"A\", and the "
        "topics after it up to the next heading belong to no list",
        "quorin.Ctl:6: warning: topic \"B\" belongs to no list (it follows the heading without "
        "\"]\" of line 5): no request reaches it"},
       0,
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\n"}},
      {"list given twice",
       Ctl({kMail, kBase, kList, kTopic, "[a] Again", "b a.txt Bee"}),
       {},
       {"quorin.Ctl:5: warning: list \"A\" is given twice (first at line 3): quorin always "
        "finds the first, so the topics of this one are never reached"},
       0,
       Consequence{{"S", "dest", "-S", "a", "-C", "b"}, "Topic 'B' not found!\r\n"}},
      {"topic given twice in a list",
       Ctl({kMail, kBase, kList, kTopic, "A b.txt Second"}),
       {{"docs/b.txt", "Beta\r\n"}},
       {"quorin.Ctl:5: warning: topic \"A\" is given twice in list \"A\" (first at line 4): "
        "quorin always answers with the first"},
       0,
       Consequence{kSendA, "A: First\r\n--------------------\r\nAlpha\r\n"}},
      {"empty list name",
       Ctl({kMail, kBase, "[] Misc", kTopic}),
       {},
       {"quorin.Ctl:3: warning: the list name is empty: no request can name this list, so its "
        "topics are never reached"},
       0,
       Consequence{{"L", "dest"}, "FAQ List [] not found\r\n"}},
      {"topic without a file name",
       Ctl({kMail, kBase, kList, "a"}),
       {},
       {"quorin.Ctl:4: error: topic \"A\" has no file name: quorin answers it with \"* Lost in "
        "Space\""},
       1,
       Consequence{kSendA, "A: \r\n--------------------\r\n* Lost in Space\r\n"}},
      {"document that does not exist",
       Ctl({kMail, kBase, kList, "a none.txt First"}),
       {},
       {"quorin.Ctl:4: error: document \"none.txt\" of topic \"A\" does not exist under "
        "BASEPATH \"{D}/docs/\": quorin answers \"* Lost in Space\""},
       1,
       Consequence{kSendA, kLost}},
      {"document that is a folder",
       Ctl({kMail, kBase, kList, "a sub First"}),
       {{"docs/sub/x.txt", "x"}},
       {"quorin.Ctl:4: error: document \"sub\" of topic \"A\" is a folder under BASEPATH "
        "\"{D}/docs/\": quorin answers \"* Lost in Space\""},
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
       Consequence{{"L", "dest", "-S", "a"},
                   "[A] List A\r\nA: " + std::string(247, 'x') + "\r\n"}},
      {"topic that pushes \": \" out of its display line",
       Ctl({kMail, kBase, kList, longTopic}),
       {},
       {"quorin.Ctl:4: warning: the topic is 254 characters long: its display line is cut at "
        "255 characters before \": \" is complete, so the description is lost",
        "quorin.Ctl:4: error: topic \"" + std::string(254, 'T') + "\" has no file name: quorin "
        "answers it with \"* Lost in Space\""},
       1,
       Consequence{{"L", "dest", "-S", "a"},
                   "[A] List A\r\n" + std::string(254, 'T') + ":\r\n"}},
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
      {"byte-order mark before a comment",
       "\xEF\xBB\xBF" + Ctl({"; Quorin", kMail, kBase, kList, kTopic}),
       {},
       {"quorin.Ctl:1: warning: the file begins with a UTF-8 byte-order mark: quorin reads its "
        "three bytes as text of this line; save the file without the mark"},
       0,
       Consequence{{"F", "dest"}, "[A] List A\r\n"}},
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
       Consequence{{"L", "dest", "-S", "a"}, "[A] List A\r\nA: First\r\n"}},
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

TEST(CheckFindings, EachMistakeItsFindingAndWhatQuorinDoes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.MakeFolder("mail");
    box.MakeFolder("docs");
    box.Write("docs/a.txt", "Alpha\r\n");
    for (const auto& [path, bytes] : c.files) {
      size_t slash = path.rfind('/');
      if (slash != std::string::npos) box.MakeFolder(path.substr(0, slash));
      box.Write(path, Expand(bytes, box.folder()));
    }
    box.WriteControl(Expand(c.control, box.folder()));
    std::string checker = PlaceChecker(box);
    CheckRun run = RunProgram(checker, {"quorin.Ctl"}, box.folder());
    std::vector<std::string> lines = Lines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("quorin.Ctl: ", 0), 0u) << "the summary comes last";
    lines.pop_back();
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back(Expand(f, box.folder()));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.errors, "");
    if (!c.quorin) continue;
    const Consequence& q = *c.quorin;
    box.Write("dest", "");
    RunOptions options;
    if (!q.folder.empty()) options.workingFolder = box.Path(q.folder);
    Args args;
    for (const std::string& a : q.args) args.push_back(Expand(a, box.folder()));
    RunResult r = box.Run(args, options);
    EXPECT_EQ(r.exitCode, q.exitCode);
    EXPECT_EQ(r.output, q.output);
    EXPECT_EQ(box.Read("dest"), q.answer);
  }
}

}  // namespace
