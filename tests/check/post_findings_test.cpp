// quorin-check on quorin-post's lines through the real program: a value quorin-post refuses, its
// packet folder, and a POST line that names a list or topic no request reaches; errors with
// --robot, and what they are without.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

// One row of the table below: the settings that provoke a finding, and how the report's line must
// begin in a plain run and under --robot. Both texts are matched as prefixes, so withRobot can
// stop as soon as the severity and the message are recognisable.
struct Case {
  const char* name;
  std::vector<std::string> settings;  // after ADDRESS, before MAILPATH and BASEPATH
  std::string finding;                // the report's line, "{D}" for the sandbox folder
  std::string withRobot;              // the same line under --robot
};

// Takes its text by value and returns the changed copy, so the table's strings keep their "{D}"
// and each case can fill in its own sandbox: with the folder /tmp/x, "{D}/out/" becomes
// "/tmp/x/out/".
std::string Expand(std::string text, const std::string& folder) {
  // The search resumes where the folder was just inserted, not behind it, so the loop ends only if
  // the folder's own path holds no "{D}".
  for (size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at)) {
    text.replace(at, 3, folder);
  }
  return text;
}

// Each case gets a fresh sandbox and is checked twice on the same file, without and with --robot,
// since the same finding must change from a note or a warning to an error.
TEST(PostFindings, RefusedValuesItsFolderAndPostLinesNoRequestReaches) {
  const Case cases[] = {
      {"bad day", {"POSTPATH {D}/out/", "POST rules 31 S a one"},
       "quorin.Ctl:3: note: POST's day must be 1 to 28 (of each month) or MON, TUE, WED, THU, "
       "FRI, SAT or SUN: quorin-post does not start on this file",
       "quorin.Ctl:3: error: POST's day must be 1 to 28"},
      {"tag of two words", {"POSTPATH {D}/out/", "POST fido/rules 1 F"},
       "quorin.Ctl:3: note: POST's area tag must be one word of 1 to 35 letters, digits, \".\", "
       "\"_\", \"-\" or \"!\": quorin-post does not start on this file",
       "quorin.Ctl:3: error: POST's area tag must be one word"},
      {"missing folder", {"POSTPATH {D}/nowhere/", "POST rules 1 F"},
       "quorin.Ctl:2: note: the packet folder \"{D}/nowhere/\" does not exist: quorin-post "
       "cannot post",
       "quorin.Ctl:2: error: the packet folder \"{D}/nowhere/\" does not exist"},
      {"relative folder", {"POSTPATH out/"},
       "quorin.Ctl:2: note: POSTPATH must be a full path, starting with /: quorin-post does "
       "not start on this file",
       "quorin.Ctl:2: error: POSTPATH must be a full path"},
      {"no such list", {"POSTPATH {D}/out/", "POST rules 1 L b"},
       "quorin.Ctl:9: warning: the POST line of line 3 names the list \"B\", which no request "
       "reaches: quorin answers \"FAQ List [B] not found\" and quorin-post posts nothing for "
       "this line",
       "quorin.Ctl:9: error: the POST line of line 3 names the list \"B\""},
      {"no such topic", {"POSTPATH {D}/out/", "POST rules sun S a two"},
       "quorin.Ctl:9: warning: the POST line of line 3 names the topic \"TWO\" of the list "
       "\"A\", which no request reaches: quorin answers \"Topic 'TWO' not found!\" and "
       "quorin-post posts nothing for this line",
       "quorin.Ctl:9: error: the POST line of line 3 names the topic \"TWO\""},
      {"no folder for the packets", {"POST rules 1 F"},
       "quorin.Ctl:8: note: POST lines but no POSTPATH line among the settings",
       "quorin.Ctl:8: error: POST lines but no POSTPATH line among the settings"},
      // The second [A] is never found: quorin stops at the first.
      {"topic of a later list of that name", {"POSTPATH {D}/out/", "POST rules 1 S a three"},
       "quorin.Ctl:9: warning: the POST line of line 3 names the topic \"THREE\"",
       "quorin.Ctl:9: error: the POST line of line 3 names the topic \"THREE\""},
  };
  for (const Case& c : cases) {
    Sandbox box;
    // "nowhere" is left out on purpose for the missing folder. "out" does exist, so the relative
    // POSTPATH out/ is refused for its form and not for a folder that is absent.
    box.MakeFolder("out");
    box.MakeFolder("mail");
    box.MakeFolder("docs");
    box.Write("docs/a.txt", "A.\r\n");
    std::string text = "ADDRESS 2:5020/2\r\n";
    for (const std::string& s : c.settings) text += Expand(s, box.folder()) + "\r\n";
    text += Expand("MAILPATH {D}/mail/\r\nBASEPATH {D}/docs/\r\n", box.folder());
    // Both topics use the document that exists. THREE stands only under the second [A], which
    // makes it a topic that is in the file but out of a request's reach.
    text += "[A] List A\r\none a.txt First\r\n[A] Again\r\nthree a.txt Third\r\n";
    box.WriteControl(text);
    std::string checker = PlaceChecker(box);
    CheckRun plain = RunProgram(checker, {box.Path("quorin.Ctl")}, box.folder());
    CheckRun robot = RunProgram(checker, {"--robot", box.Path("quorin.Ctl")}, box.folder());
    // The checker is given the full path, so its lines begin with the sandbox folder and not with
    // the bare file name.
    std::string finding = box.folder() + "/" + Expand(c.finding, box.folder());
    bool found = false;
    // Other lines may stand beside the expected one: it is enough that one line starts with it.
    for (const std::string& line : Lines(plain.output)) found = found || line.rfind(finding, 0) == 0;
    EXPECT_TRUE(found) << c.name << ":\n" << plain.output;
    // Without this reset a match in the plain run would also pass the --robot run.
    found = false;
    std::string withRobot = box.folder() + "/" + Expand(c.withRobot, box.folder());
    for (const std::string& line : Lines(robot.output)) {
      found = found || line.rfind(withRobot, 0) == 0;
    }
    EXPECT_TRUE(found) << c.name << ":\n" << robot.output;
    EXPECT_EQ(robot.exitCode, 1) << c.name;
  }
}

// The values lie at the edges of what is accepted: days 1 and 28, a weekday in small letters, a
// tag with all four punctuation marks, list and topic names in another case, and a POSTPATH
// without its closing slash.
TEST(PostFindings, SoundPostLinesGiveNoFinding) {
  Sandbox box;
  for (const char* folder : {"out", "mail", "docs"}) box.MakeFolder(folder);
  box.Write("docs/a.txt", "A.\r\n");
  box.WriteControl(Expand(
      "ADDRESS 2:5020/2\r\nPOSTPATH {D}/out\r\nPOSTSIZE 2048\r\nORIGIN Harbour Light\r\n"
      "POST rules 1 S a one\r\nPOST Rules mon L a\r\nPOST x.y-z_! 28 F\r\n"
      "MAILPATH {D}/mail/\r\nBASEPATH {D}/docs/\r\n[A] List A\r\none a.txt First\r\n",
      box.folder()));
  CheckRun robot = RunProgram(PlaceChecker(box), {"--robot", box.Path("quorin.Ctl")}, box.folder());
  EXPECT_EQ(robot.exitCode, 0) << robot.output;
  // Exit code 0 still allows warnings and notes, so the report is also searched for any mention of
  // POST, which covers POSTPATH and POSTSIZE too.
  EXPECT_EQ(robot.output.find("POST"), std::string::npos) << robot.output;
}

}  // namespace
