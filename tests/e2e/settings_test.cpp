// The settings lines of the control file through the real program: keys, values, their
// messages, where the settings end and the catalogue begins, and control files that are
// not text at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// "{D}" stands for the sandbox folder, which each case gets fresh.
std::string Expand(std::string text, const Sandbox& box) {
  for (size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at)) {
    text.replace(at, 3, box.folder());
  }
  return text;
}

const Lines kCatalogue = {"[A] List A", "a1 a1.txt First of A"};
const std::string kMail = "MAILPATH /m/";
const std::string kBase = "BASEPATH {D}/docs/";
const std::string kListed = "[A] List A\r\n";
const std::string kUntouched = "prior\r\n";

struct Outcome {
  int exitCode;
  std::string output;
  std::string answer;  // what the run appended to the destination
};

// Runs `args` on a control file of exactly `control` (after expansion).
Outcome RunOn(const std::string& control, const Args& args = {"F", "dest"},
              const std::vector<std::pair<std::string, std::string>>& files = {}) {
  Sandbox box;
  box.MakeFolder("docs");
  box.Write("docs/a1.txt", "Alpha\r\n");
  for (const auto& [path, bytes] : files) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) box.MakeFolder(path.substr(0, slash));
    box.Write(path, bytes);
  }
  box.WriteControl(Expand(control, box));
  box.Write("dest", kUntouched);
  RunResult r = box.Run(args);
  std::string after = box.Read("dest");
  EXPECT_EQ(after.compare(0, kUntouched.size(), kUntouched), 0) << "prior content lost";
  return {r.exitCode, r.output, after.substr(std::min(after.size(), kUntouched.size()))};
}

// The settings lines, then the one-list catalogue.
std::string WithCatalogue(Lines lines) {
  lines.insert(lines.end(), kCatalogue.begin(), kCatalogue.end());
  return CrLf(lines);
}

void ExpectFail(const Outcome& o, const std::string& message) {
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.output, message + "\r\n");
  EXPECT_EQ(o.answer, "");
}

void ExpectListed(const Outcome& o) {
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.output, "");
  EXPECT_EQ(o.answer, kListed);
}

struct MessageCase {
  Lines lines;
  std::string message;
};

}  // namespace

TEST(Settings, EachKeyHasItsMessage) {
  const std::vector<MessageCase> cases = {
      {{"ADDRESS", kMail, kBase}, "Invalid address"},
      {{"ADDRESS   \t ", kMail, kBase}, "Invalid address"},
      {{"ADDRESS ; our node", kMail, kBase}, "Invalid address"},
      {{"ADDRESS=", kMail, kBase}, "Invalid address"},
      {{kMail, "address", kBase}, "Invalid address"},
      {{"MAILPATH", kBase}, "Invalid path to *.MSG"},
      {{"MAILPATH \t ", kBase}, "Invalid path to *.MSG"},
      {{"MAILPATH ;/m/", kBase}, "Invalid path to *.MSG"},
      {{"MAILPATH=", kBase}, "Invalid path to *.MSG"},
      {{"MAILPATH;", kBase}, "Invalid path to *.MSG"},
      {{kBase, "mailpath   ; later"}, "Invalid path to *.MSG"},
      {{"BASEPATH", kMail}, "Invalid path to document base"},
      {{"BASEPATH  ", kMail}, "Invalid path to document base"},
      {{"BASEPATH ; docs", kMail}, "Invalid path to document base"},
      {{kMail, "basepath\t;"}, "Invalid path to document base"},
      // The first fault ends the run.
      {{"MAILPATH", "BASEPATH"}, "Invalid path to *.MSG"},
      {{"BASEPATH", "MAILPATH"}, "Invalid path to document base"},
      {{"ADDRESS 0:1/1", "MAILPATH"}, "Invalid address"},
      // Settings that never become complete.
      {{kMail}, "Missing parameters"},
      {{kBase}, "Missing parameters"},
      {{"ADDRESS 2:450/100"}, "Missing parameters"},
      {{"; MAILPATH /m/", kBase}, "Missing parameters"},
      {{"  \t;MAILPATH /m/", kBase}, "Missing parameters"},
      {{"x MAILPATH /m/", kBase}, "Missing parameters"},
      {{"[A] MAILPATH /m/", kBase}, "Missing parameters"},
      {{"MAIL PATH /m/", kBase}, "Missing parameters"},
      {{"MAILPAT /m/", kBase}, "Missing parameters"},
      {{"", " ", "\t", "; only comments"}, "Missing parameters"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    ExpectFail(RunOn(WithCatalogue(c.lines)), c.message);
  }
}

TEST(Settings, EmptyControlFileMissesParameters) {
  ExpectFail(RunOn(""), "Missing parameters");
  ExpectFail(RunOn("", {"X", "missing"}), "Missing parameters");
}

// Lines that set up a working run; their values are not read by any command, so what shows
// is that the run goes on to list the catalogue.
TEST(Settings, AcceptedSettingsLines) {
  const std::vector<Lines> cases = {
      {"mailpath /m/", "basepath {D}/docs/", "address 2:450/100"},
      {"MailPath /m/", "BasePath {D}/docs/", "Address 2:450/100"},
      {" \t MAILPATH /m/", std::string("\x01\x1f\x0b\0 BASEPATH {D}/docs/", 23)},
      {"; comment", kMail, "   ;BASEPATH nonsense", "", kBase},
      {"MAILPATHS C:\\X\\", kBase},
      {"MAILPATH C:\\MY MAIL\\", kBase},
      {"MAILPATH C:\\MAIL\\ ; the mail folder", kBase},
      {"MAILPATH=/m/", kBase},
      {"MAILPATH:/m/", kBase},
      {"MAILPATH;/m/", kBase},
      {"MAILPATH\t\t/m/", kBase},
      {"MAILPATH /a/", "MAILPATH /b/", kBase},
      {"ADDRESS=2:450/100", kMail, kBase},
      {"ADDRESS:2:450/100", kMail, kBase},
      {"ADDRESS 2:450/100", "ADDRESS 3:1/1", kMail, kBase},
      // Leading blanks of a line are any characters with codes 0 to 32.
      {std::string("\0\0MAILPATH /m/", 14), kBase},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(::testing::PrintToString(lines));
    ExpectListed(RunOn(WithCatalogue(lines)));
  }
}

// The character right after a key is dropped unread, whatever it is.
TEST(Settings, CharacterAfterTheKeyIsDropped) {
  ExpectFail(RunOn(WithCatalogue({"ADDRESS2:450/100", kMail, kBase})), "Invalid address");
  ExpectFail(RunOn(WithCatalogue({"ADDRESSES 1:2/3", kMail, kBase})), "Invalid address");
  ExpectFail(RunOn(WithCatalogue({"ADDRESS 2:450/100", "ADDRESS 0:1/1", kMail, kBase})),
             "Invalid address");
  ExpectFail(RunOn(WithCatalogue({kMail, "ADDRESS 2:450/100", "ADDRESS 2:450", kBase})),
             "Invalid address");
}

// BASEPATH is the one value a command reads: the document comes from the folder it names.
TEST(Settings, BasePathValueDecidesWhereTheDocumentComesFrom) {
  struct Case {
    Lines lines;
    std::vector<std::pair<std::string, std::string>> files;
    std::string document;  // the line the answer carries after the separator
  };
  const std::vector<Case> cases = {
      // The key is matched upper-cased, the value keeps its written case: docs/ as written
      // wins over DOCS/, whatever the key's case; DOCS/ as written wins over docs/.
      {{kMail, "BASEPATH {D}/docs/"}, {{"DOCS/a1.txt", "upper\r\n"}}, "Alpha"},
      {{kMail, "basepath {D}/docs/"}, {{"DOCS/a1.txt", "upper\r\n"}}, "Alpha"},
      {{kMail, "BASEPATH {D}/DOCS/"}, {{"DOCS/a1.txt", "upper\r\n"}}, "upper"},
      // Where the written case does not exist, the folder is found without regard to case.
      {{kMail, "basepath {D}/Docs/"}, {}, "Alpha"},
      // Relative to the working folder; the one character after the key is dropped.
      {{kMail, "BASEPATH=docs/"}, {}, "Alpha"},
      {{kMail, "BASEPATHS docs/"}, {}, "Alpha"},
      {{kMail, "BASEPATHdocs/"}, {{"ocs/a1.txt", "ocs\r\n"}}, "ocs"},
      // The value ends at the first blank, control character or ";".
      {{kMail, "BASEPATH docs/;other/"}, {}, "Alpha"},
      {{kMail, "BASEPATH docs/\tother/"}, {}, "Alpha"},
      {{kMail, std::string("BASEPATH docs/\0other/", 21)}, {}, "Alpha"},
      {{kMail, "BASEPATH my docs/"}, {{"mya1.txt", "joined\r\n"}}, "joined"},
      // Repeated before the settings are complete: the values join.
      {{"BASEPATH {D}/", "BASEPATH docs/", kMail}, {{"a1.txt", "root\r\n"}}, "Alpha"},
      {{"BASEPATH {D}/", "MAILPATH /m/", "BASEPATH docs/"}, {{"a1.txt", "root\r\n"}}, "root"},
      {{"BASEPATH {D}", "BASEPATH /docs/", kMail}, {}, "Alpha"},
      // After completion a BASEPATH line is a catalogue line, not a setting.
      {{kMail, "BASEPATH {D}/", "BASEPATH docs/"}, {{"a1.txt", "root\r\n"}}, "root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    Outcome o = RunOn(WithCatalogue(c.lines), {"S", "dest", "-S", "a", "-C", "a1"}, c.files);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
    EXPECT_EQ(o.answer, "A1: First of A\r\n--------------------\r\n" + c.document + "\r\n");
  }
}

TEST(Settings, CatalogueBeginsAfterTheLineThatCompletesTheSettings) {
  const std::string control =
      CrLf({"[EARLY] Before", "early1 a1.txt Early", kMail, "[MIDDLE] Between", kBase,
            "[LATE] After", "late1 a1.txt Late"});
  Outcome o = RunOn(control);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.answer, "[LATE] After\r\n");
  o = RunOn(control, {"L", "dest", "-S", "early"});
  EXPECT_EQ(o.answer, "FAQ List [EARLY] not found\r\n");
  o = RunOn(control, {"S", "dest", "-S", "middle", "-C", "early1"});
  EXPECT_EQ(o.answer, "FAQ List [MIDDLE] not found\r\n");
  o = RunOn(control, {"L", "dest", "-S", "late"});
  EXPECT_EQ(o.answer, "[LATE] After\r\nLATE1: Late\r\n");
}

TEST(Settings, SettingsCompleteOnTheLastLineLeaveAnEmptyCatalogue) {
  for (const std::string control : {"MAILPATH /m/\r\nBASEPATH {D}/docs/\r\n",
                                    "MAILPATH /m/\r\nBASEPATH {D}/docs/",
                                    "BASEPATH {D}/docs/\r\n; c\r\nMAILPATH /m/"}) {
    SCOPED_TRACE(control);
    Outcome o = RunOn(control);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "");
    EXPECT_EQ(o.answer, "");
    o = RunOn(control, {"L", "dest", "-S", "A"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.answer, "FAQ List [A] not found\r\n");
  }
}

// Once MAILPATH and BASEPATH are in, no later line is read as a setting, not even checked.
TEST(Settings, LinesAfterCompletionAreNotSettings) {
  const std::vector<Lines> cases = {
      {kMail, kBase, "ADDRESS nonsense"},
      {kMail, kBase, "ADDRESS"},
      {kMail, kBase, "ADDRESS 0:1/1"},
      {kBase, kMail, "MAILPATH"},
      {kMail, kBase, "BASEPATH ;"},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(::testing::PrintToString(lines));
    ExpectListed(RunOn(WithCatalogue(lines)));
  }
}

TEST(Settings, AddressValuesThroughTheProgram) {
  struct Case {
    std::string value;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"2:450/100", true},
      {"2:450/100.7", true},
      {"2:450/100 ", false},
      {"0:450/100", false},
      {"65536:1/1", false},
      {"$10000:1/1", false},
      {"2:450/100@net ;node v.2", false},
      {"2:450/100@net ;main node", true},
      {"2:450/100.7@net ;node v.2", true},
      {"2:450/100 ; comment", false},
      {"2: 450/ 100. 7", true},
      {"2:\t450/100", false},
      {"450/100:2", false},
      {"2:450", false},
      {"2:0/0", true},
      {"-1:2/3", true},
      {"2:$1f/100", true},
      {"2:450/100.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ADDRESS " + c.value);
    Outcome o = RunOn(WithCatalogue({"ADDRESS " + c.value, kMail, kBase}));
    if (c.valid) {
      ExpectListed(o);
    } else {
      ExpectFail(o, "Invalid address");
    }
  }
}

// Control files that are not what a person would write still get their answer.
TEST(Settings, HugeLinesAreCutAndTheRestSkipped) {
  const std::string huge(10 << 20, 'x');
  ExpectListed(RunOn(huge + "\r\n" + WithCatalogue({kMail, kBase})));
  // The settings line keeps its first 255 characters; its value ends at the blank.
  Outcome o = RunOn(CrLf({kMail, "BASEPATH {D}/docs/ " + huge, "[A] List A", "a1 a1.txt First"}),
                    {"S", "dest", "-S", "A", "-C", "A1"});
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.answer, "A1: First\r\n--------------------\r\nAlpha\r\n");
  // A catalogue line too.
  o = RunOn(CrLf({kMail, kBase, "[BIG] " + huge, "[NEXT] After"}));
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.answer, "[BIG] " + std::string(249, 'x') + "\r\n[NEXT] After\r\n");
}

TEST(Settings, NulAndHighBytes) {
  // Leading NULs are blanks; 0xFF is text, so a key behind it is not a key.
  const std::string nul(1, '\0');
  ExpectFail(RunOn(WithCatalogue({"\xff" "MAILPATH /m/", kBase})), "Missing parameters");
  Outcome o = RunOn(CrLf({nul + nul + kMail, kBase + nul + "ignored",
                          "[\xff" + nul + "] \xff desc" + nul + "end", "[N] n"}));
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.output, "");
  EXPECT_EQ(o.answer, "[\xff" + nul + "] \xff desc" + nul + "end\r\n[N] n\r\n");
}

TEST(Settings, ControlFileWithoutLineEnds) {
  // One line: its first value is taken, the rest of it is not read as further settings.
  ExpectFail(RunOn("MAILPATH /m/ BASEPATH {D}/docs/ [A] List A"), "Missing parameters");
  ExpectFail(RunOn(std::string(10 << 20, 'z')), "Missing parameters");
  ExpectFail(RunOn(kMail + std::string(1 << 20, ' ') + "BASEPATH /b/"), "Missing parameters");
  // A character 26 ends the data, and the settings with it.
  ExpectFail(RunOn("MAILPATH /m/\r\n\x1a" "BASEPATH /b/\r\n"), "Missing parameters");
}
