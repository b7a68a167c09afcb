// quorin-check as a program: its command line and exit codes, the control file it checks by
// default, the summary line against the real quorin's answer, the shipped examples and the
// installed default without an error or a warning, and a catalogue of 1,000,000 lines checked
// in the memory of a small one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/profile.h"
#include "core/short_text.h"
#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kClean = "quorin.Ctl: 0 errors, 0 warnings, 0 notes; 2 lists, 3 topics, "
                           "3 documents checked; quorin F answers with 2 lines";

// A control file without a mistake, its folders and documents.
void WriteClean(const Sandbox& box) {
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  box.Write("docs/a.txt", "Alpha\r\n");
  box.Write("docs/b.txt", "Beta\n");
  box.WriteControl(CrLf({"; clean", "ADDRESS 2:5020/1@fidonet", "MAILPATH " + box.folder() + "/mail/",
                         "BASEPATH " + box.folder() + "/docs/", "", "[A] List A", "  a a.txt First",
                         "  ; comment", "  b b.txt Second", "[B] List B", "b b.txt Beta"}));
}

TEST(CheckProgram, CleanFileGivesTheSummaryAloneAndExitZero) {
  Sandbox box;
  WriteClean(box);
  std::string checker = PlaceChecker(box);
  CheckRun run = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, kClean + "\n");
  EXPECT_EQ(run.errors, "");
  // quorin F answers with as many lines as the summary says.
  std::string after;
  RunResult f = box.RunInto("dest", "", {"F", "dest"}, &after);
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_EQ(after, "[A] List A\r\n[B] List B\r\n");
}

TEST(CheckProgram, WithoutAnArgumentItChecksTheControlFileOfTheQuorinBesideIt) {
  Sandbox box;
  WriteClean(box);
  PlaceChecker(box);
  // Through a symbolic link from elsewhere, as /usr/bin/quorin-check: the real path counts.
  box.MakeFolder("bin");
  fs::create_symlink(box.Path("quorin-check"), box.Path("bin/quorin-check"));
  CheckRun run = RunProgram(box.Path("bin/quorin-check"), {}, box.Path("bin"));
  EXPECT_EQ(run.exitCode, 0);
  std::string file = box.folder() + "/quorin.Ctl";
  EXPECT_EQ(run.output, file + kClean.substr(std::string("quorin.Ctl").size()) + "\n");
  // --help names that file.
  CheckRun help = RunProgram(box.Path("bin/quorin-check"), {"--help"}, box.folder());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Without CONTROLFILE it checks " + file + "\n"), std::string::npos)
      << help.output;
  EXPECT_EQ(help.errors, "");
  // Also when a control file is named, and in the usage after a wrong command line.
  CheckRun named = RunProgram(box.Path("bin/quorin-check"), {"--help", "other.Ctl"}, box.folder());
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_NE(named.output.find("it checks " + file + "\n"), std::string::npos) << named.output;
  CheckRun wrong = RunProgram(box.Path("bin/quorin-check"), {"a.Ctl", "b.Ctl"}, box.folder());
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.errors.find("it checks " + file + "\n"), std::string::npos) << wrong.errors;
}

// A folder so deep that quorin's path has 252 characters: its control file's name would need 256,
// quorin cannot open it, and the checker says so; at 251 the name fits and both read it.
TEST(CheckProgram, AControlFileNameQuorinWouldHaveToCutIsNamedNotChecked) {
  if (kFolderKeep < kShortTextMax) {
    GTEST_SKIP() << "the dos profile reads only 67 characters of the program's folder";
  }
  for (size_t programLength : {251u, 252u}) {
    SCOPED_TRACE(programLength);
    Sandbox box;
    WriteClean(box);
    std::string folder = box.folder();
    size_t folderLength = programLength - std::string("quorin").size();  // with its "/"
    while (folder.size() + 1 < folderLength) {
      folder += '/';
      folder.append(std::min<size_t>(100, folderLength - folder.size() - 1), 'd');
      fs::create_directory(folder);
    }
    folder += "/";
    ASSERT_EQ(folder.size(), folderLength);
    fs::copy_file(box.program(), folder + "quorin");
    fs::copy_file(QUORIN_CHECK_BINARY, folder + "quorin-check");
    fs::copy_file(box.Path("quorin.Ctl"), folder + "quorin.Ctl");
    CheckRun check = RunProgram(folder + "quorin-check", {}, box.folder());
    box.Write("dest", "");
    CheckRun quorin = RunProgram(folder + "quorin", {"F", box.Path("dest")}, box.folder());
    if (programLength == 252) {
      EXPECT_EQ(check.exitCode, 2);
      EXPECT_EQ(check.output, "");
      EXPECT_EQ(check.errors, "quorin-check: " + folder + "quorin.Ctl: the name is longer than "
                              "255 characters, so quorin cannot open it and stops with \"Can't "
                              "open .CTL-file!\"; install quorin in a shorter folder\n");
      EXPECT_EQ(quorin.output, "Can't open .CTL-file!\r\n");
    } else {
      EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
      EXPECT_EQ(check.output.rfind(folder + "quorin.Ctl: 0 errors, 0 warnings, 0 notes", 0), 0u)
          << check.output;
      EXPECT_EQ(quorin.exitCode, 0);
      EXPECT_EQ(box.Read("dest"), "[A] List A\r\n[B] List B\r\n");
    }
  }
}

// Found without regard to case, as quorin finds it, the file is named as it is on disk.
TEST(CheckProgram, TheFileIsNamedAsItIsOnDisk) {
  Sandbox box;
  WriteClean(box);
  fs::rename(box.Path("quorin.Ctl"), box.Path("QUORIN.CTL"));
  box.Write("docs/a.txt", "");
  fs::remove(box.Path("docs/a.txt"));
  std::string checker = PlaceChecker(box);
  CheckRun run = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 2u) << run.output;
  EXPECT_EQ(lines[0].rfind("QUORIN.CTL:7: error: document \"a.txt\"", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("QUORIN.CTL: 1 error", 0), 0u) << lines[1];
}

TEST(CheckProgram, HelpOrVersionThatCannotBeWrittenOutExitsTwo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Sandbox box;
  WriteClean(box);
  std::string checker = PlaceChecker(box);
  for (const char* word : {"--help", "--version"}) {
    int status = std::system(("'" + checker + "' " + word + " > /dev/full").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << word;
    EXPECT_EQ(WEXITSTATUS(status), 2) << word;
  }
}

TEST(CheckProgram, CommandLineAndUnreadableFilesExitTwo) {
  Sandbox box;
  WriteClean(box);
  std::string checker = PlaceChecker(box);
  CheckRun version = RunProgram(checker, {"--version"}, box.folder());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("quorin-check ", 0), 0u);
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the first line on standard error
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "quorin-check: unknown option --bogus"},
      {{"quorin.Ctl", "other.Ctl"}, "quorin-check: more than one control file given"},
      {{"missing.Ctl"}, "quorin-check: missing.Ctl: cannot be opened (No such file or directory)"},
      {{"docs"}, "quorin-check: docs: cannot be opened (Is a directory)"},
      {{std::string(300, 'x')}, "quorin-check: " + std::string(300, 'x') +
                                    ": its name is longer than 255 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CheckRun run = RunProgram(checker, c.args, box.folder());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), c.error);
  }
  // "--" ends the options: a file named like one is checked.
  box.Write("-q", box.Read("quorin.Ctl"));
  CheckRun dashed = RunProgram(checker, {"--", "-q"}, box.folder());
  EXPECT_EQ(dashed.exitCode, 0);
  EXPECT_EQ(dashed.output.rfind("-q: 0 errors", 0), 0u) << dashed.output;
}

TEST(CheckProgram, QuietReportsErrorsAndWarningsOnly) {
  Sandbox box;
  box.MakeFolder("docs");
  box.Write("docs/a.txt", "Alpha\r\n");
  box.WriteControl(CrLf({"MAILPATH " + box.folder() + "/nomail/",
                         "BASEPATH " + box.folder() + "/docs/", "stray a.txt Stray", "[A] List A",
                         "a none.txt First"}));
  std::string checker = PlaceChecker(box);
  CheckRun full = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  CheckRun quiet = RunProgram(checker, {"--quiet", "quorin.Ctl"}, box.folder());
  std::vector<std::string> lines = Lines(full.output);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("quorin.Ctl:1: note: ", 0), 0u);  // the mail folder
  EXPECT_EQ(lines[1].rfind("quorin.Ctl:2: note: ", 0), 0u);  // no ADDRESS line
  EXPECT_EQ(lines[2].rfind("quorin.Ctl:3: warning: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("quorin.Ctl:5: error: ", 0), 0u);
  EXPECT_EQ(lines[4], "quorin.Ctl: 1 error, 1 warning, 2 notes; 1 list, 2 topics, 1 document "
                      "checked; quorin F answers with 1 line");
  EXPECT_EQ(quiet.output, lines[2] + "\n" + lines[3] + "\n");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(quiet.exitCode, 1);
}

// A document that never ends, or a terminal, is not read to an end that never comes: the check
// ends at once, whatever it concludes of such a document.
TEST(CheckProgram, AnEndlessDocumentIsNotReadToItsEnd) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  Sandbox box;
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  fs::create_symlink("/dev/zero", box.Path("docs/zero"));
  box.WriteControl(CrLf({"ADDRESS 2:5020/1", "MAILPATH " + box.folder() + "/mail/",
                         "BASEPATH " + box.folder() + "/docs/", "[A] List A", "z zero Zeros",
                         "u ../../../../../../../../dev/zero Up to it", "t /dev/tty Terminal"}));
  std::string checker = PlaceChecker(box);
  // A run still going at the runner's time limit is killed and has no exit code.
  CheckRun run = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.output << run.errors;
  EXPECT_EQ(run.output.find("character 26"), std::string::npos) << run.output;
}

// A document that the user running the check may not read is a finding, not a failure of the
// check. Root reads everything, so this runs only as an ordinary user.
TEST(CheckProgram, DocumentThatCannotBeRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Sandbox box;
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  box.Write("docs/secret.txt", "hidden\r\n");
  chmod(box.Path("docs/secret.txt").c_str(), 0);
  box.WriteControl(CrLf({"MAILPATH " + box.folder() + "/mail/",
                         "BASEPATH " + box.folder() + "/docs/", "[A] List A",
                         "s secret.txt Secret"}));
  std::string checker = PlaceChecker(box);
  CheckRun run = RunProgram(checker, {"--quiet", "quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "quorin.Ctl:4: error: document \"secret.txt\" of topic \"S\": \"" +
                            box.folder() + "/docs/secret.txt\" does not open (Permission denied): "
                            "quorin answers \"* Lost in Space\"\n");
  std::string after;
  box.RunInto("dest", "", {"S", "dest", "-S", "a", "-C", "s"}, &after);
  EXPECT_EQ(after, "S: Secret\r\n--------------------\r\n* Lost in Space\r\n");
}

// The shipped example catalogue, with BASEPATH pointed at the shipped documents.
TEST(CheckProgram, ExampleCatalogueHasNoErrorAndNoWarning) {
  Sandbox box;
  std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/examples/quorin.Ctl", std::ios::binary);
  std::string example((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = example.find("\nBASEPATH ");
  ASSERT_NE(at, std::string::npos);
  size_t end = example.find_first_of("\r\n", at + 1);
  example.replace(at + 1, end - at - 1,
                  "BASEPATH " + std::string(QUORIN_SOURCE_DIR) + "/examples/docs/");
  box.WriteControl(example);
  std::string checker = PlaceChecker(box);
  CheckRun run = RunProgram(checker, {"--quiet", "quorin.Ctl"}, box.folder());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  CheckRun summary = RunProgram(checker, {"quorin.Ctl"}, box.folder());
  EXPECT_NE(summary.output.find("quorin.Ctl: 0 errors, 0 warnings, "), std::string::npos)
      << summary.output;
}

// The control file as `cmake --install` lays it out: the sample catalogue under the packaged
// header, through the link in bin, without an argument.
// Installed into the sandbox alone (DESTDIR), whatever prefix and configuration folder the build
// was configured with: the program's control file is a link to the operator's file, which as
// shipped gives no error and no warning.
TEST(CheckProgram, InstalledDefaultHasNoErrorAndNoWarning) {
  Sandbox box;
  const std::string prefix = box.Path("prefix");
  const std::string root = box.Path("root");
  CheckRun install = RunProgramWith(QUORIN_CMAKE, {"--install", QUORIN_BUILD_DIR, "--prefix", prefix},
                                    box.folder(), {"DESTDIR=" + root});
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  // The prefix leads into the staged tree, so that the paths the installed file names are found.
  fs::create_directory_symlink(root + prefix, prefix);
  const std::string operatorFile = fs::read_symlink(prefix + "/lib/quorin/quorin.Ctl").string();
  // The operator's file lies under the prefix (a relative configuration folder) or, as for a
  // system package, under /etc, which is staged under the root like everything else.
  const bool underPrefix = operatorFile.rfind(prefix + "/", 0) == 0;
  const std::string staged = underPrefix ? operatorFile : root + operatorFile;
  ASSERT_TRUE(fs::is_regular_file(staged)) << staged;
  CheckRun run = RunProgram(prefix + "/bin/quorin-check", {"--quiet", staged}, box.folder());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  if (!underPrefix) return;
  // Through the link, which stays inside the sandbox here: the file to edit is named, not the link.
  CheckRun summary = RunProgram(prefix + "/bin/quorin-check", {}, box.folder());
  std::vector<std::string> lines = Lines(summary.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind(operatorFile + ": 0 errors, 0 warnings, ", 0), 0u) << summary.output;
}

}  // namespace
