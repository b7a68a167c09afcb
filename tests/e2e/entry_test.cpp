// The entry of the real program: the argument count, the command letter, the destination file,
// the failures that end a run before any answer and the order in which they are checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;

// Two lists with one topic each, and the document of the first.
void WriteTwoLists(const Sandbox& box) {
  box.WriteCatalogue({"[A] List A", "a1 a1.txt First of A", "[B] List B",
                      "b1 b1.txt First of B"});
  box.Write("docs/a1.txt", "Alpha\r\n");
}

// Every name in the sandbox folder, sorted; a run that must touch nothing leaves this alone.
std::vector<std::string> Names(const Sandbox& box) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(box.folder())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes a destination holds before a run that must not open it: the character 26 at its end
// would be cut by any open for appending.
const std::string kUntouched = "old line\r\nsecond\r\n\x1a";

}  // namespace

TEST(Entry, FewerThanTwoArgumentsEndAtOnceEvenWithoutControlFile) {
  const std::vector<Args> cases = {{}, {"F"}, {"X"}, {"dest"}, {"F", ""}, {"", "F"}, {"", ""}};
  for (bool withControl : {false, true}) {
    for (const Args& args : cases) {
      SCOPED_TRACE(::testing::PrintToString(args) + (withControl ? " with" : " without") +
                   " control file");
      Sandbox box;
      if (withControl) WriteTwoLists(box);
      box.Write("dest", kUntouched);
      std::vector<std::string> before = Names(box);
      RunResult r = box.Run(args);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(box.Read("dest"), kUntouched);
      EXPECT_EQ(Names(box), before);
    }
  }
}

// As the only argument, --help and --version say what the program is; any other single word,
// and these among others, change nothing.
TEST(Entry, HelpAndVersionAsTheOnlyArgument) {
  Sandbox box("faqbot");
  RunResult help = box.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("quorin F dest"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("quorin S dest -S list -C topic"), std::string::npos);
  // The control file this copy would read, by its real path, though it does not exist.
  EXPECT_NE(help.output.find("control file: " + box.folder() + "/faqbot.Ctl\r\n"),
            std::string::npos)
      << help.output;
  EXPECT_NE(help.output.find("man quorin"), std::string::npos);
  RunResult version = box.Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("quorin 1.", 0), 0u) << version.output;
  EXPECT_EQ(version.output.substr(version.output.size() - 2), "\r\n");

  box.Write("dest", kUntouched);
  for (const Args& args : {Args{"--HELP"}, Args{"-h"}, Args{"help"}, Args{"--version2"},
                           Args{"--help", "dest"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    RunResult r = box.Run(args);
    EXPECT_EQ(r.output, args.size() < 2 ? "" : "Can't open .CTL-file!\r\n");
    EXPECT_EQ(r.exitCode, args.size() < 2 ? 0 : 1);
    EXPECT_EQ(box.Read("dest"), kUntouched);
  }
}

TEST(Entry, HelpOrVersionThatCannotBeWrittenOutFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Sandbox box;
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const auto& [word, code] : {std::pair{"--help", 1}, {"--version", 1}, {"-h", 0}}) {
    SCOPED_TRACE(word);
    BackgroundOptions options;
    options.standardOutput = full;
    Background run(box, {word}, options);
    EXPECT_EQ(run.Wait().exitCode, code);
  }
  close(full);
}

TEST(Entry, NoControlFileIsReportedWhateverTheArguments) {
  const std::vector<Args> cases = {
      {"F", "dest"},           {"L", "dest", "-S", "A"}, {"S", "dest", "-S", "A", "-C", "A1"},
      {"X", "dest"},           {"X", "missing"},         {"F", "missing"},
      {"?", "missing", "more"}};
  for (const Args& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    Sandbox box;
    box.Write("dest", kUntouched);
    box.Write("quorin.txt", "MAILPATH /m/\r\nBASEPATH /b/\r\n[A] not the control file\r\n");
    RunResult r = box.Run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open .CTL-file!\r\n");
    EXPECT_EQ(box.Read("dest"), kUntouched);
    EXPECT_FALSE(box.Exists("missing"));
  }
}

TEST(Entry, UnknownLetterIsInvalidAndNeverOpensTheDestination) {
  const std::vector<std::string> letters = {"X", "x", "G", "?", "-F", "1", "\xe6", "Q", "e"};
  for (const std::string& letter : letters) {
    SCOPED_TRACE(letter);
    Sandbox box;
    WriteTwoLists(box);
    box.Write("dest", kUntouched);
    RunResult r = box.Run({letter, "missing"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Invalid parameter\r\n");
    EXPECT_FALSE(box.Exists("missing"));

    r = box.Run({letter, "dest", "-S", "A"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Invalid parameter\r\n");
    EXPECT_EQ(box.Read("dest"), kUntouched);
  }
}

TEST(Entry, MissingDestinationIsReportedAndNotCreated) {
  for (const std::string letter : {"F", "L", "S", "f", "list", "send"}) {
    SCOPED_TRACE(letter);
    Sandbox box;
    WriteTwoLists(box);
    RunResult r = box.Run({letter, "missing", "-S", "A", "-C", "A1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
    EXPECT_FALSE(box.Exists("missing"));
    // A name in a folder that does not exist creates neither.
    r = box.Run({letter, "nofolder/missing"});
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
    EXPECT_FALSE(box.Exists("nofolder"));
  }
}

TEST(Entry, DanglingLinkAsDestinationCreatesNothing) {
  Sandbox box;
  WriteTwoLists(box);
  ASSERT_EQ(symlink("target", box.Path("link").c_str()), 0);
  RunResult r = box.Run({"F", "link"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open dest file\r\n");
  EXPECT_FALSE(box.Exists("target"));
}

TEST(Entry, FolderAsDestinationCannotBeOpened) {
  for (const std::string letter : {"F", "L", "S"}) {
    SCOPED_TRACE(letter);
    Sandbox box;
    WriteTwoLists(box);
    box.MakeFolder("folder");
    RunResult r = box.Run({letter, "folder", "-S", "A"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(box.Path("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(box.Path("folder")));
  }
}

TEST(Entry, ReadOnlyDestinationCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write to a read-only file";
  for (const std::string letter : {"F", "L", "S"}) {
    SCOPED_TRACE(letter);
    Sandbox box;
    WriteTwoLists(box);
    box.Write("dest", "kept\r\n");
    ASSERT_EQ(chmod(box.Path("dest").c_str(), 0444), 0);
    RunResult r = box.Run({letter, "dest", "-S", "A"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
    EXPECT_EQ(box.Read("dest"), "kept\r\n");
  }
}

// Only the first character of argument 1 counts, in either case.
TEST(Entry, CommandLetterIsTheFirstCharacterInEitherCase) {
  const std::string listing = "[A] List A\r\n[B] List B\r\n";
  const std::string document = "A1: First of A\r\n--------------------\r\nAlpha\r\n";
  struct Case {
    std::string command;
    std::string answer;
  };
  // The same options for all: F ignores them; L lists what -C names, S sends it.
  const std::string notFound = "FAQ List [A1] not found\r\n";
  const std::vector<Case> cases = {
      {"F", listing},  {"f", listing},  {"Fred", listing},  {"fL", listing},
      {"L", notFound}, {"l", notFound}, {"list", notFound}, {"LS", notFound},
      {"S", document}, {"s", document}, {"Sxyz", document}, {"sf", document},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Sandbox box;
    WriteTwoLists(box);
    std::string after;
    RunResult r = box.RunInto("dest", "before\r\n", {c.command, "dest", "-S", "a", "-C", "a1"},
                              &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, "before\r\n" + c.answer);
  }
  for (const std::string command : {"L", "l", "list", "LS"}) {
    SCOPED_TRACE(command);
    Sandbox box;
    WriteTwoLists(box);
    std::string after;
    RunResult r = box.RunInto("dest", "", {command, "dest", "-S", "a"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(after, "[A] List A\r\nA1: First of A\r\n");
  }
}

// A failure of the settings or the command line leaves the destination byte for byte as it was.
TEST(Entry, NothingIsWrittenToTheDestinationOnAFailure) {
  struct Case {
    std::string control;  // empty: the two-list catalogue
    Args args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"MAILPATH /m/\r\n[A] x\r\n", {"F", "dest"}, "Missing parameters"},
      {"ADDRESS 0:1/1\r\nMAILPATH /m/\r\nBASEPATH /b/\r\n[A] x\r\n", {"L", "dest", "-S", "A"},
       "Invalid address"},
      {"MAILPATH ;\r\nBASEPATH /b/\r\n", {"S", "dest", "-S", "A", "-C", "A1"},
       "Invalid path to *.MSG"},
      {"BASEPATH\r\nMAILPATH /m/\r\n", {"F", "dest"}, "Invalid path to document base"},
      {"", {"Z", "dest", "-S", "A"}, "Invalid parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Sandbox box;
    WriteTwoLists(box);
    if (!c.control.empty()) box.WriteControl(c.control);
    box.Write("dest", kUntouched);
    RunResult r = box.Run(c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, c.message + "\r\n");
    EXPECT_EQ(box.Read("dest"), kUntouched);
  }
}

// Count, then settings, then letter, then destination, then options: the first fault found
// in that order is the one reported.
TEST(Entry, ChecksRunInTheirFixedOrder) {
  struct Case {
    std::string control;  // "-": no control file; empty: the two-list catalogue
    Args args;
    int exitCode;
    std::string output;
  };
  const std::string badSettings = "ADDRESS 1:2\r\nMAILPATH /m/\r\nBASEPATH /b/\r\n";
  const std::vector<Case> cases = {
      // The count comes before everything.
      {"-", {"X"}, 0, ""},
      {badSettings, {"missing"}, 0, ""},
      // Settings before the letter and before the destination.
      {"-", {"X", "missing"}, 1, "Can't open .CTL-file!\r\n"},
      {badSettings, {"X", "missing"}, 1, "Invalid address\r\n"},
      {badSettings, {"F", "missing"}, 1, "Invalid address\r\n"},
      {"MAILPATH /m/\r\n", {"Q", "missing"}, 1, "Missing parameters\r\n"},
      // The letter before the destination.
      {"", {"X", "missing"}, 1, "Invalid parameter\r\n"},
      // The destination before the options, which reject nothing.
      {"", {"L", "missing", "-Z", "-S"}, 1, "Can't open dest file\r\n"},
      {"", {"L", "dest", "-Z", "--", "-S"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " / " + c.control);
    Sandbox box;
    if (c.control != "-") {
      WriteTwoLists(box);
      if (!c.control.empty()) box.WriteControl(c.control);
    }
    box.Write("dest", "");
    RunResult r = box.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, c.output);
    EXPECT_FALSE(box.Exists("missing"));
  }
}

// Arguments after the destination do not matter to F, nor to a run that has nothing to do.
TEST(Entry, DispatchedRunEndsWithZeroWhateverItsAnswer) {
  struct Case {
    Args args;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {{"L", "dest", "-S", "nope"}, "FAQ List [NOPE] not found\r\n"},
      {{"S", "dest", "-S", "B", "-C", "a1"}, "Topic 'A1' not found!\r\n"},
      {{"S", "dest", "-S", "B", "-C", "b1"},
       "B1: First of B\r\n--------------------\r\n* Lost in Space\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sandbox box;
    WriteTwoLists(box);
    std::string after;
    RunResult r = box.RunInto("dest", "x\r\n", c.args, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, "x\r\n" + c.answer);
  }
}
