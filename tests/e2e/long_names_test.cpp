// Names longer than the 255 characters a text holds, through the real program: cut, they would
// name another file, so they open nothing. Only the os2 profile can meet them: the dos command
// tail holds 127 characters, and the dos rule that keeps 79 characters of a name is its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/profile.h"
#include "tests/e2e/answer.h"
#include "tests/e2e/harness.h"

namespace {

TEST(LongNames, DestinationLongerThan255DoesNotOpenTheFileOfItsFirst255) {
  if (kCommandTailLimit > 0) GTEST_SKIP() << "the dos command tail cannot carry such a name";
  Sandbox box;
  box.WriteCatalogue({"[a] List A"});
  const std::string first255(255, 'd');
  box.Write(first255, "other file\r\n");
  for (size_t length : {256u, 300u}) {
    SCOPED_TRACE(length);
    RunResult r = box.Run({"F", std::string(length, 'd')});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
    EXPECT_EQ(box.Read(first255), "other file\r\n");
  }
  // A name of exactly 255 characters is not cut and opens.
  RunResult r = box.Run({"F", first255});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(box.Read(first255), "other file\r\n[A] List A\r\n");
}

TEST(LongNames, DocumentPathLongerThan255IsLostInSpace) {
  if (kOpenNameLimit < 255) GTEST_SKIP() << "the dos profile keeps 79 characters of a name";
  Sandbox box;
  // BASEPATH of 238 characters and a file name of 40: joined, 278.
  const std::string prefix = box.folder() + "/";
  const std::string base = prefix + std::string(238 - prefix.size() - 1, 'b') + "/";
  ASSERT_EQ(base.size(), 238u);
  const std::string file(40, 'f');
  box.MakeFolder(base.substr(prefix.size()));
  // The file that the first 255 characters name.
  box.Write(base.substr(prefix.size()) + file.substr(0, 255 - base.size()), "wrong file\r\n");
  box.WriteControl(CrLf({"MAILPATH " + prefix, "BASEPATH " + base, "[a] List A",
                         "long " + file + " Long name", "short " + file.substr(0, 17) + " Short"}));
  EXPECT_EQ(Ask(box, {"S", "-S", "a", "-C", "long"}).dest,
            CrLf({"LONG: Long name", "--------------------", "* Lost in Space"}));
  // The same file, named so that the path fits, is sent.
  EXPECT_EQ(Ask(box, {"S", "-S", "a", "-C", "short"}).dest,
            CrLf({"SHORT: Short", "--------------------", "wrong file"}));
}

TEST(LongNames, ControlFileNameLongerThan255OpensNothing) {
  if (kFolderKeep < 255) GTEST_SKIP() << "the dos profile keeps 67 characters of the folder";
  Sandbox box;
  // A program path of exactly 255 characters: the first 255 characters of its control file's
  // name are the program itself. The control file of the full name exists, and is not read
  // either, since the name does not fit.
  const std::string prefix = box.folder() + "/";
  const std::string sub = std::string(255 - prefix.size() - std::string("/quorin").size(), 'p');
  box.MakeFolder(sub);
  const std::string program = prefix + sub + "/quorin";
  ASSERT_EQ(program.size(), 255u);
  std::filesystem::copy_file(box.program(), program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  box.Write(sub + "/quorin.Ctl", CrLf({"MAILPATH " + prefix, "BASEPATH " + prefix, "[a] List A"}));
  box.Write("dest", "");
  RunOptions options;
  options.program = program.c_str();
  RunResult r = box.Run({"F", "dest"}, options);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open .CTL-file!\r\n");
  EXPECT_EQ(box.Read("dest"), "");
  // Four characters shorter, the control file's name fits, and the same program reads it.
  const std::string fits = sub.substr(4);
  const std::string shorter = prefix + fits + "/quorin";
  box.MakeFolder(fits);
  std::filesystem::copy_file(box.program(), shorter);
  std::filesystem::permissions(shorter, std::filesystem::perms::owner_all);
  box.Write(fits + "/quorin.Ctl", CrLf({"MAILPATH " + prefix, "BASEPATH " + prefix, "[a] List A"}));
  options.program = shorter.c_str();
  r = box.Run({"F", "dest"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(box.Read("dest"), "[A] List A\r\n");
}

}  // namespace
