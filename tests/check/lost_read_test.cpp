// A read that fails after the open, injected through the fault seam: a lost read of the control
// file is no report (exit 2, as quorin says "I/O error"), and a lost read of a document is a
// finding at its topic while the rest of the control file is still checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

// The sandbox's quorin replaced by the fault-injecting build, which then reads quorin.Ctl.
void UseFaultyQuorin(const Sandbox& box) {
  std::filesystem::copy_file(QUORIN_FAULTY_BINARY, box.program(),
                             std::filesystem::copy_options::overwrite_existing);
}

void WriteFiles(const Sandbox& box) {
  UseFaultyQuorin(box);
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  box.Write("docs/a.txt", "Alpha\r\n");
  box.WriteControl(CrLf({"ADDRESS 2:5020/1", "MAILPATH " + box.folder() + "/mail/",
                         "BASEPATH " + box.folder() + "/docs/", "[A] List A", "a a.txt First",
                         "stray"}));
}

TEST(CheckLostRead, OfTheControlFileIsNoReport) {
  Sandbox box;
  WriteFiles(box);
  CheckRun run = RunProgramWith(QUORIN_FAULTY_CHECK, {"quorin.Ctl"}, box.folder(),
                                {"QUORIN_FAULT=read:1:EIO"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "quorin-check: quorin.Ctl: could not be read to its end (a read "
                        "failed); quorin stops with \"I/O error\"\n");
  // quorin itself, with the same fault.
  box.Write("dest", "");
  CheckRun quorin = RunProgramWith(box.program(), {"F", "dest"}, box.folder(),
                                   {"QUORIN_FAULT=read:1:EIO"});
  EXPECT_EQ(quorin.exitCode, 1);
  EXPECT_EQ(quorin.output, "I/O error\r\n");
}

TEST(CheckLostRead, OfADocumentIsAFindingAndTheCheckGoesOn) {
  Sandbox box;
  WriteFiles(box);
  // Read 1 is the control file, read 2 the document.
  CheckRun run = RunProgramWith(QUORIN_FAULTY_CHECK, {"quorin.Ctl"}, box.folder(),
                                {"QUORIN_FAULT=read:2:EIO"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "");
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 3u) << run.output;
  EXPECT_EQ(lines[0], "quorin.Ctl:5: error: document \"a.txt\" of topic \"A\" could not be read "
                      "to its end: quorin ends such a run with \"I/O error\"");
  EXPECT_EQ(lines[1].rfind("quorin.Ctl:6: error: topic \"STRAY\" has no file name", 0), 0u);
  box.Write("dest", "");
  CheckRun quorin = RunProgramWith(box.program(), {"S", "dest", "-S", "a", "-C", "a"},
                                   box.folder(), {"QUORIN_FAULT=read:2:EIO"});
  EXPECT_EQ(quorin.exitCode, 1);
  EXPECT_EQ(quorin.output, "I/O error\r\n");
}

}  // namespace
