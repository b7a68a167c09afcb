// quorin-check through the real program, where a plausible mistake once went unseen: a BASEPATH
// through a plain file, a description that begins with ";", every DOS device name of a
// document, and a mail folder or the tosser's busy file's folder that the user who runs the
// check cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

#include <string>
#include <vector>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

// The lines of the report that hold text.
int Reported(const CheckRun& run, const std::string& text) {
  int count = 0;
  for (const std::string& line : Lines(run.output)) count += line.find(text) != std::string::npos;
  return count;
}

// A control file with these settings' folders and one list of the topics; settings given go
// after ADDRESS.
void WriteFile(const Sandbox& box, const std::string& basePath,
               const std::vector<std::string>& topics,
               const std::vector<std::string>& settings = {}) {
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  std::vector<std::string> lines = {"ADDRESS 2:5020/1"};
  lines.insert(lines.end(), settings.begin(), settings.end());
  lines.insert(lines.end(), {"MAILPATH " + box.folder() + "/mail/", "BASEPATH " + basePath,
                             "[A] List A"});
  lines.insert(lines.end(), topics.begin(), topics.end());
  box.WriteControl(CrLf(lines));
}

bool CanChangeUsers() { return geteuid() == 0 && access("/usr/bin/setpriv", X_OK) == 0; }

// quorin-check run as nobody (uid 65534) in the sandbox, with these arguments.
CheckRun RunAsNobody(const Sandbox& box, const std::string& checker,
                     const std::vector<std::string>& args) {
  std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                       checker};
  asNobody.insert(asNobody.end(), args.begin(), args.end());
  return RunProgram("/usr/bin/setpriv", asNobody, box.folder());
}

TEST(CheckGaps, ABasePathThroughAPlainFileIsAMissingFolder) {
  Sandbox box;
  box.Write("plain", "not a folder\r\n");
  WriteFile(box, box.folder() + "/plain/docs/", {"a a.txt First"});
  CheckRun run = RunProgram(PlaceChecker(box), {"quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Reported(run, "quorin.Ctl:3: error: the document folder \"" + box.folder() +
                              "/plain/docs/\" does not exist: every document is answered with "
                              "\"* Lost in Space\""),
            1)
      << run.output;
  // As quorin answers it.
  box.Write("dest", "");
  std::string after;
  box.RunInto("dest", "", {"S", "dest", "-S", "A", "-C", "a"}, &after);
  EXPECT_NE(after.find("* Lost in Space"), std::string::npos) << after;
}

TEST(CheckGaps, ADescriptionThatBeginsWithASemicolonIsWarned) {
  Sandbox box;
  WriteFile(box, box.folder() + "/docs/", {"a a.txt ;First", "b b.txt Second ;not a comment"});
  box.Write("docs/a.txt", "Alpha\r\n");
  box.Write("docs/b.txt", "Beta\r\n");
  CheckRun run = RunProgram(PlaceChecker(box), {"quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 0) << run.output;  // warnings alone
  EXPECT_EQ(Reported(run, "quorin.Ctl:5: warning: a \";\" in a topic's description is no "
                          "comment: quorin sends \";First\" in the topic's line"),
            1)
      << run.output;
  EXPECT_EQ(Reported(run, "quorin.Ctl:6: warning: a \";\" in a topic's description"), 1)
      << run.output;
}

TEST(CheckGaps, EveryDosDeviceNameOfADocumentIsWarned) {
  const char* const names[] = {"con", "PRN", "aux.txt", "nul", "NUL.TXT", "com1", "lpt9.doc"};
  std::vector<std::string> topics;
  Sandbox box;
  for (const char* name : names) topics.push_back(std::string("t") + name + " " + name + " Doc");
  WriteFile(box, box.folder() + "/docs/", topics);
  for (const char* name : names) box.Write(std::string("docs/") + name, "Text\r\n");
  CheckRun run = RunProgram(PlaceChecker(box), {"quorin.Ctl"}, box.folder());
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(Reported(run, "quorin.Ctl:" + std::to_string(5 + i) + ": warning: "), 1)
        << names[i] << "\n" << run.output;
  }
  EXPECT_EQ(Reported(run, "names a device on Windows"), static_cast<int>(std::size(names)))
      << run.output;
}

TEST(CheckGaps, AMailFolderTheCheckingUserCannotWriteIsReported) {
  if (!CanChangeUsers()) {
    GTEST_SKIP() << "needs root and setpriv to check as another user";
  }
  Sandbox box;
  WriteFile(box, box.folder() + "/docs/", {"a a.txt First"});
  box.Write("docs/a.txt", "Alpha\r\n");
  std::string checker = PlaceChecker(box);
  // Everything may be read by others; mail/ is root's alone to write.
  for (const std::string& path : {box.folder(), box.Path("mail"), box.Path("docs"), checker,
                                  box.program()}) {
    chmod(path.c_str(), 0755);
  }
  for (const char* file : {"quorin.Ctl", "docs/a.txt"}) chmod(box.Path(file).c_str(), 0644);
  CheckRun run = RunAsNobody(box, checker, {"quorin.Ctl"});
  // A note for quorin-check alone; the robot's own check makes it an error.
  EXPECT_EQ(Reported(run, "quorin.Ctl:2: note: the mail folder \"" + box.folder() +
                              "/mail/\" cannot be written by this user: quorin never reads it, "
                              "but quorin-robot cannot answer its netmail"),
            1)
      << run.output << run.errors;
  // Root may write it: no finding.
  CheckRun asRoot = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  EXPECT_EQ(Reported(asRoot, "the mail folder"), 0) << asRoot.output;
}

// The robot creates the tosser's busy file in TOSSERLOCK's folder as the user it runs as: the
// check, run as that user, says when it cannot, an error for the robot (which would answer no
// request), a note for quorin alone; root, who may write there, is told nothing.
TEST(CheckGaps, ATosserLockFolderTheCheckingUserCannotWriteIsReported) {
  if (!CanChangeUsers()) {
    GTEST_SKIP() << "needs root and setpriv to check as another user";
  }
  Sandbox box;
  box.MakeFolder("crashmail");
  WriteFile(box, box.folder() + "/docs/", {"a a.txt First"},
            {"TOSSERLOCK " + box.folder() + "/crashmail/crashmail.prefs.busy"});
  box.Write("docs/a.txt", "Alpha\r\n");
  std::string checker = PlaceChecker(box);
  // Everything may be read by others; the mail folder is nobody's, crashmail/ root's alone.
  for (const std::string& path : {box.folder(), box.Path("crashmail"), box.Path("docs"), checker,
                                  box.program()}) {
    chmod(path.c_str(), 0755);
  }
  ASSERT_EQ(chown(box.Path("mail").c_str(), 65534, 65534), 0);
  for (const char* file : {"quorin.Ctl", "docs/a.txt"}) chmod(box.Path(file).c_str(), 0644);
  const std::string finding = "the folder \"" + box.folder() +
                              "/crashmail/\" of TOSSERLOCK cannot be written by this user: "
                              "quorin-robot cannot create the tosser's busy file there, and "
                              "answers no request";
  struct Case {
    std::vector<std::string> args;
    std::string line;
    int exitCode;
  };
  const Case cases[] = {
      {{"--robot", "quorin.Ctl"}, "quorin.Ctl:2: error: " + finding, 1},
      {{"quorin.Ctl"}, "quorin.Ctl:2: note: " + finding, 0},
  };
  for (const Case& c : cases) {
    CheckRun run = RunAsNobody(box, checker, c.args);
    EXPECT_EQ(Reported(run, c.line), 1) << c.args.front() << "\n" << run.output << run.errors;
    EXPECT_EQ(Reported(run, "of TOSSERLOCK"), 1) << run.output;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.front() << "\n" << run.output;
  }
  CheckRun asRoot = RunProgram(checker, {"--robot", "quorin.Ctl"}, box.folder());
  EXPECT_EQ(Reported(asRoot, "of TOSSERLOCK"), 0) << asRoot.output;
  EXPECT_EQ(asRoot.exitCode, 0) << asRoot.output;
}

}  // namespace
