// quorin-check through the real program, where a plausible mistake once went unseen: a BASEPATH
// through a plain file, a description that begins with ";", every DOS device name of a
// document, and a mail folder that the user who runs the check cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A control file with these settings' folders and one list of the topics.
void WriteFile(const Sandbox& box, const std::string& basePath,
               const std::vector<std::string>& topics) {
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  std::vector<std::string> lines = {"ADDRESS 2:5020/1", "MAILPATH " + box.folder() + "/mail/",
                                    "BASEPATH " + basePath, "[A] List A"};
  lines.insert(lines.end(), topics.begin(), topics.end());
  box.WriteControl(CrLf(lines));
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
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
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
  const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                             checker, "quorin.Ctl"};
  CheckRun run = RunProgram("/usr/bin/setpriv", asNobody, box.folder());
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

}  // namespace
