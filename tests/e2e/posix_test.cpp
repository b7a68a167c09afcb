// The real program on a POSIX host: line ends of files written with Linux tools, names found
// without regard to letter case, where the program looks for its control file, destinations
// that are devices or pipes, lost writes, and the lock that keeps concurrent answers apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/profile.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

const std::string kTwoListsAnswer = "[A] List A\r\n[B] List B\r\n";

// Settings whose document base is the sandbox's docs/ folder, then `catalogue`, joined by `end`.
std::string Control(const Sandbox& box, const std::vector<std::string>& catalogue,
                    const std::string& end = "\r\n") {
  std::string text = "MAILPATH /m/" + end + "BASEPATH " + box.folder() + "/docs/" + end;
  for (const std::string& line : catalogue) text += line + end;
  return text;
}

// A control file that says which file it is: F lists the one heading "[<tag>] <tag>".
std::string Tagged(const std::string& tag) {
  return "MAILPATH /m/\r\nBASEPATH /b/\r\n[" + tag + "] " + tag + "\r\n";
}
std::string TagAnswer(const std::string& tag) {
  std::string name = tag;
  for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return "[" + name + "] " + tag + "\r\n";
}

}  // namespace

// LF, CR and CR LF read alike, in the control file and in documents; the answer is CR LF.
TEST(Posix, LineEndsOfEveryKindRead) {
  for (const std::string end : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(end));
    Sandbox box;
    box.MakeFolder("docs");
    box.WriteControl(Control(box, {"[A] List A", "a1 a1.txt First of A", "  ; note", "",
                                   "[B] List B", "b1 b1.txt Second"},
                             end));
    box.Write("docs/a1.txt", "one" + end + end + "three" + end);
    std::string after;
    RunResult r = box.RunInto("dest", "", {"F", "dest"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(after, kTwoListsAnswer);
    box.RunInto("dest", "", {"L", "dest", "-S", "a"}, &after);
    EXPECT_EQ(after, "[A] List A\r\nA1: First of A\r\n");
    box.RunInto("dest", "", {"S", "dest", "-S", "a", "-C", "a1"}, &after);
    EXPECT_EQ(after, "A1: First of A\r\n--------------------\r\none\r\n\r\nthree\r\n");
  }
}

TEST(Posix, MixedLineEndsInOneControlFile) {
  Sandbox box;
  box.MakeFolder("docs");
  box.WriteControl("MAILPATH /m/\nBASEPATH " + box.folder() +
                   "/docs/\r[A] List A\r\na1 a1.txt First of A\n[B] List B\rb1 b1.txt Second");
  std::string after;
  RunResult r = box.RunInto("dest", "", {"L", "dest", "-S", "B"}, &after);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(after, "[B] List B\r\nB1: Second\r\n");
}

// The program looks for "quorin.Ctl"; a name that differs only in case is found, an exact
// one wins, and among case variants the first in byte order is taken.
TEST(Posix, ControlFileFoundWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> files;
    std::string used;
  };
  const std::vector<Case> cases = {
      {{"quorin.ctl"}, "quorin.ctl"},
      {{"QUORIN.CTL"}, "QUORIN.CTL"},
      {{"QuOrIn.cTl"}, "QuOrIn.cTl"},
      {{"quorin.Ctl", "quorin.ctl", "QUORIN.CTL"}, "quorin.Ctl"},
      {{"quorin.ctl", "Quorin.cTl", "QUORIN.CTL"}, "QUORIN.CTL"},
      {{"quorin.ctl", "quorin.CTL"}, "quorin.CTL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.files));
    Sandbox box;
    for (const std::string& name : c.files) box.Write(name, Tagged(name));
    std::string after;
    RunResult r = box.RunInto("dest", "", {"F", "dest"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, TagAnswer(c.used));
  }
}

// As installed, the control file beside the program is a link into the configuration folder:
// its target is found as any name is (case-blind, folder by folder, through further links), and
// --help names the file the operator edits rather than the link.
TEST(Posix, ControlFileLinkLeadsToTheFileToEdit) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, target ("@" is the sandbox)
    std::string file;     // the only control file, under etc/quorin/
    std::string edited;   // what --help names, under the sandbox
    bool answers;
  };
  const std::vector<Case> cases = {
      {"absolute target", {{"quorin.Ctl", "@/etc/quorin/quorin.Ctl"}}, "quorin.Ctl",
       "/etc/quorin/quorin.Ctl", true},
      {"target in another case", {{"quorin.Ctl", "@/etc/quorin/quorin.Ctl"}}, "QUORIN.CTL",
       "/etc/quorin/QUORIN.CTL", true},
      {"folders in another case", {{"quorin.Ctl", "@/ETC/Quorin/quorin.Ctl"}}, "quorin.ctl",
       "/etc/quorin/quorin.ctl", true},
      {"relative, through a second link",
       {{"quorin.Ctl", "conf.Ctl"}, {"conf.Ctl", "etc/quorin/quorin.Ctl"}}, "Quorin.Ctl",
       "/etc/quorin/Quorin.Ctl", true},
      {"target missing", {{"quorin.Ctl", "@/etc/quorin/quorin.Ctl"}}, "", "/etc/quorin/quorin.Ctl",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.MakeFolder("etc");
    box.MakeFolder("etc/quorin");
    if (!c.file.empty()) box.Write("etc/quorin/" + c.file, Tagged("ETC"));
    for (const auto& [link, target] : c.links) {
      std::string to = target[0] == '@' ? box.folder() + target.substr(1) : target;
      ASSERT_EQ(symlink(to.c_str(), box.Path(link).c_str()), 0);
    }
    std::string after;
    RunResult r = box.RunInto("dest", "", {"F", "dest"}, &after);
    EXPECT_EQ(r.exitCode, c.answers ? 0 : 1);
    EXPECT_EQ(r.output, c.answers ? "" : "Can't open .CTL-file!\r\n");
    EXPECT_EQ(after, c.answers ? TagAnswer("ETC") : "");
    RunResult help = box.Run({"--help"});
    EXPECT_NE(help.output.find("control file: " + box.folder() + c.edited + "\r\n"),
              std::string::npos)
        << help.output;
  }
}

TEST(Posix, ControlFileThatIsAFolderDoesNotOpen) {
  Sandbox box;
  box.MakeFolder("quorin.Ctl");
  box.Write("dest", "");
  RunResult r = box.Run({"F", "dest"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open .CTL-file!\r\n");
}

// BASEPATH is looked up from the case it is written in: with docs/ and Docs/ side by side, each
// spelling opens its own folder, and a spelling that matches neither exactly takes the first in
// byte order ("Docs" before "docs").
TEST(Posix, BasePathOpensTheFolderItsWrittenCaseNames) {
  Sandbox box;
  box.MakeFolder("docs");
  box.MakeFolder("Docs");
  box.Write("docs/a.txt", "lower\n");
  box.Write("Docs/a.txt", "capital\n");
  const std::pair<std::string, std::string> cases[] = {
      {"docs/", "lower"}, {"Docs/", "capital"}, {"DOCS/", "capital"}, {"dOCS/", "capital"}};
  for (const auto& [base, document] : cases) {
    SCOPED_TRACE(base);
    box.WriteControl("MAILPATH /m/\nBASEPATH " + box.folder() + "/" + base +
                     "\n[A] List A\nintro a.txt Intro\n");
    std::string after;
    RunResult r = box.RunInto("dest", "", {"S", "dest", "-S", "a", "-C", "intro"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, "INTRO: Intro\r\n--------------------\r\n" + document + "\r\n");
  }
}

// Where the written case does not exist, the folders on disk are found whatever their case.
TEST(Posix, DocumentBaseAndDocumentNamesFoundWithoutRegardToCase) {
  struct Case {
    std::string basePath;  // under the sandbox folder
    std::string entryFile;
    std::map<std::string, std::string> files;  // under the sandbox folder
    std::string document;
  };
  const std::vector<Case> cases = {
      {"faq/base/", "intro.txt", {{"faq/base/intro.txt", "lower"}}, "lower"},
      {"faq/base/", "intro.txt", {{"Faq/BaSe/intro.txt", "mixed"}}, "mixed"},
      {"docs/", "Intro.TXT", {{"docs/intro.txt", "renamed"}}, "renamed"},
      {"docs/", "sub/Doc.txt", {{"docs/SUB/doc.TXT", "nested"}}, "nested"},
      {"docs/", "Intro.TXT", {{"docs/intro.txt", "second"}, {"docs/INTRO.txt", "first"}},
       "first"},
      {"docs/", "intro.txt", {{"docs/intro.txt", "exact"}, {"docs/INTRO.txt", "other"}},
       "exact"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basePath + c.entryFile);
    Sandbox box;
    for (const auto& [path, text] : c.files) {
      box.MakeFolder(fs::path(path).parent_path().string());
      box.Write(path, text + "\n");
    }
    box.WriteControl("mailpath /m/\nbasepath " + box.folder() + "/" + c.basePath +
                     "\n[A] List A\nintro " + c.entryFile + " Intro\n");
    std::string after;
    RunResult r = box.RunInto("dest", "", {"S", "dest", "-S", "a", "-C", "intro"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(after, "INTRO: Intro\r\n--------------------\r\n" + c.document + "\r\n");
  }
}

TEST(Posix, DestinationFoundWithoutRegardToCase) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "[B] List B"});
  box.Write("Dest.Txt", "old\r\n");
  RunResult r = box.Run({"F", "DEST.TXT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(box.Read("Dest.Txt"), "old\r\n" + kTwoListsAnswer);
  EXPECT_FALSE(box.Exists("DEST.TXT"));
}

// The dot of a folder is not the dot of the program's extension.
TEST(Posix, ProgramFolderWithADot) {
  Sandbox box;
  box.MakeFolder("my.tools");
  fs::copy_file(box.program(), box.Path("my.tools/quorin"));
  fs::permissions(box.Path("my.tools/quorin"), fs::perms::owner_all);
  box.Write("my.tools/quorin.Ctl", Tagged("TOOLS"));
  box.Write("my.Ctl", Tagged("WRONG"));
  box.Write("quorin.Ctl", Tagged("OUTER"));
  box.Write("dest", "");
  RunOptions options;
  std::string program = box.Path("my.tools/quorin");
  options.program = program.c_str();
  RunResult r = box.Run({"F", "dest"}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(box.Read("dest"), TagAnswer("TOOLS"));
}

// A copy under another name reads the control file of that name; the base name ends at the
// last dot (os2) or the first (dos, which also keeps only eight characters of it).
TEST(Posix, CopyUnderAnotherNameReadsItsOwnControlFile) {
  struct Case {
    std::string program;
    std::string os2Control;
    std::string dosControl;
  };
  const std::vector<Case> cases = {
      {"faq", "faq.Ctl", "faq.Ctl"},
      {"faq.bin", "faq.Ctl", "faq.Ctl"},
      {"faq.v2.bin", "faq.v2.Ctl", "faq.Ctl"},
      {"quorin-server", "quorin-server.Ctl", "quorin-s.Ctl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Sandbox box(c.program);
    const std::string used = kNameEndsAtFirstDot ? c.dosControl : c.os2Control;
    for (const std::string& name : {c.os2Control, c.dosControl, std::string("quorin.Ctl")}) {
      box.Write(name, Tagged(name));
    }
    std::string after;
    RunResult r = box.RunInto("dest", "", {"F", "dest"}, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(after, TagAnswer(used));
  }
}

TEST(Posix, HardLinkReadsItsOwnControlFile) {
  Sandbox box;
  ASSERT_EQ(link(box.program().c_str(), box.Path("faq").c_str()), 0);
  box.Write("quorin.Ctl", Tagged("TARGET"));
  box.Write("faq.Ctl", Tagged("LINK"));
  box.Write("dest", "");
  RunOptions options;
  std::string program = box.Path("faq");
  options.program = program.c_str();
  RunResult r = box.Run({"F", "dest"}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(box.Read("dest"), TagAnswer("LINK"));
}

TEST(Posix, SymbolicLinkReadsTheControlFileOfItsTarget) {
  Sandbox box;
  box.MakeFolder("bin");
  ASSERT_EQ(symlink(box.program().c_str(), box.Path("bin/faq").c_str()), 0);
  box.Write("quorin.Ctl", Tagged("TARGET"));
  box.Write("bin/faq.Ctl", Tagged("LINK"));
  box.Write("faq.Ctl", Tagged("LINKNAME"));
  box.Write("dest", "");
  RunOptions options;
  std::string program = box.Path("bin/faq");
  options.program = program.c_str();
  RunResult r = box.Run({"F", "dest"}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(box.Read("dest"), TagAnswer("TARGET"));
}

TEST(Posix, DocumentThatIsAFolderIsLostInSpace) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "dir sub A folder"});
  box.MakeFolder("docs/sub");
  std::string after;
  RunResult r = box.RunInto("dest", "", {"S", "dest", "-S", "A", "-C", "dir"}, &after);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(after, "DIR: A folder\r\n--------------------\r\n* Lost in Space\r\n");
}

// A write that cannot be done is not a successful answer; a run that writes nothing is.
TEST(Posix, FullDeviceAsDestination) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    std::vector<std::string> catalogue;
    Args args;
    int exitCode;
    std::string output;
  };
  const std::vector<Case> cases = {
      {{"[A] List A", "[B] List B"}, {"F", "/dev/full"}, 1, "I/O error\r\n"},
      {{"[A] List A"}, {"L", "/dev/full", "-S", "nope"}, 1, "I/O error\r\n"},
      {{}, {"F", "/dev/full"}, 0, ""},
      {{"a1 a1.txt Not a heading", "; comment"}, {"F", "/dev/full"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sandbox box;
    box.WriteCatalogue(c.catalogue);
    RunResult r = box.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, c.output);
  }
}

TEST(Posix, NullDeviceAndFifoAsDestination) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "[B] List B"});
  RunResult r = box.Run({"F", "/dev/null"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");

  ASSERT_EQ(mkfifo(box.Path("pipe").c_str(), 0600), 0);
  int reader = open(box.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r = box.Run({"F", "pipe"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  std::string received;
  char buffer[4096];
  ssize_t got;
  while ((got = read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, got);
  close(reader);
  EXPECT_EQ(received, kTwoListsAnswer);
}

// Without a standard output the run still answers, and its messages land nowhere else.
TEST(Posix, ClosedStandardOutput) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "[B] List B"});
  const std::string control = box.Read("quorin.Ctl");
  RunOptions closed;
  closed.closeStandardOutput = true;
  box.Write("dest", "old\r\n");
  RunResult r = box.Run({"F", "dest"}, closed);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(box.Read("dest"), "old\r\n" + kTwoListsAnswer);
  EXPECT_EQ(box.Read("quorin.Ctl"), control);

  for (const Args& args : {Args{"X", "dest"}, Args{"F", "missing"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    r = box.Run(args, closed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(box.Read("dest"), "old\r\n" + kTwoListsAnswer);
    EXPECT_EQ(box.Read("quorin.Ctl"), control);
    EXPECT_FALSE(box.Exists("missing"));
  }
}

TEST(Posix, FileSizeLimitIsAnIoError) {
  const std::string prior = "prior\r\n";
  struct Case {
    Args args;
    long limit;
  };
  const std::vector<Case> cases = {
      {{"F", "dest"}, static_cast<long>(prior.size()) + 5},
      {{"F", "dest"}, static_cast<long>(prior.size())},
      {{"S", "dest", "-S", "A", "-C", "big"}, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " limit " + std::to_string(c.limit));
    Sandbox box;
    box.WriteCatalogue({"[A] List A", "big big.txt Big", "[B] List B"});
    box.Write("docs/big.txt", std::string(300000, 'b') + "\r\n");
    box.Write("dest", prior);
    RunOptions options;
    options.fileSizeLimit = c.limit;
    RunResult r = box.Run(c.args, options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.output, "I/O error\r\n");
    std::string after = box.Read("dest");
    EXPECT_EQ(after.compare(0, prior.size(), prior), 0);
    EXPECT_LE(after.size(), static_cast<size_t>(c.limit));
  }
  // A limit the answer fits in changes nothing.
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "[B] List B"});
  box.Write("dest", prior);
  RunOptions roomy;
  roomy.fileSizeLimit = 1 << 20;
  RunResult r = box.Run({"F", "dest"}, roomy);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest"), prior + kTwoListsAnswer);
}

// A destination another process holds locked makes the run wait for it.
TEST(Posix, LockedDestinationMakesTheRunWait) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "[B] List B"});
  box.Write("dest", "prior\r\n");
  int holder = open(box.Path("dest").c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  Background run(box, {"F", "dest"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(run.Finished()) << "the run did not wait for the lock";
  EXPECT_EQ(box.Read("dest"), "prior\r\n");
  ASSERT_EQ(flock(holder, LOCK_UN), 0);
  close(holder);
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest"), "prior\r\n" + kTwoListsAnswer);
}

// Files the run only reads are not locked by it and do not wait for a lock.
TEST(Posix, ReadFilesDoNotWaitForALock) {
  Sandbox box;
  box.WriteCatalogue({"[A] List A", "a1 a1.txt First"});
  box.Write("docs/a1.txt", "Alpha\r\n");
  box.Write("dest", "");
  int control = open(box.Path("quorin.Ctl").c_str(), O_RDONLY);
  int document = open(box.Path("docs/a1.txt").c_str(), O_RDONLY);
  ASSERT_GE(control, 0);
  ASSERT_GE(document, 0);
  ASSERT_EQ(flock(control, LOCK_EX), 0);
  ASSERT_EQ(flock(document, LOCK_EX), 0);
  Background run(box, {"S", "dest", "-S", "A", "-C", "A1"});
  RunResult r = run.Wait();
  close(control);
  close(document);
  EXPECT_EQ(r.exitCode, 0) << "the run hung or failed while the files it reads were locked";
  EXPECT_EQ(box.Read("dest"), "A1: First\r\n--------------------\r\nAlpha\r\n");
}

// Runs that append to one destination at once keep their answers whole.
TEST(Posix, ConcurrentRunsDoNotInterleave) {
  Sandbox box;
  std::vector<std::string> catalogue = {"[A] List A"};
  const int runs = 8;
  std::vector<std::string> answers;
  for (int i = 0; i < runs; ++i) {
    const std::string number = std::to_string(i);
    const std::string topic = "t" + number;
    catalogue.push_back(topic + " " + topic + ".txt Document " + number);
  }
  box.WriteCatalogue(catalogue);
  for (int i = 0; i < runs; ++i) {
    const std::string number = std::to_string(i);
    const std::string topic = "t" + number;
    std::string body;
    for (int line = 0; line < 4000; ++line) body += std::string(70, static_cast<char>('a' + i)) + "\r\n";
    box.Write("docs/" + topic + ".txt", body);
    answers.push_back("T" + number + ": Document " + number + "\r\n--------------------\r\n" + body);
  }
  box.Write("dest", "");
  std::vector<std::unique_ptr<Background>> started;
  for (int i = 0; i < runs; ++i) {
    const std::string number = std::to_string(i);
    started.push_back(std::make_unique<Background>(box, Args{"S", "dest", "-S", "A", "-C", "t" + number}));
  }
  size_t total = 0;
  for (int i = 0; i < runs; ++i) {
    RunResult r = started[i]->Wait();
    EXPECT_EQ(r.exitCode, 0);
    total += answers[i].size();
  }
  std::string after = box.Read("dest");
  EXPECT_EQ(after.size(), total);
  for (int i = 0; i < runs; ++i) {
    EXPECT_NE(after.find(answers[i]), std::string::npos) << "answer " << i << " is not whole";
  }
}
