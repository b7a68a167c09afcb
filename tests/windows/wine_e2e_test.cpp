// quorin.exe end to end on Windows: drive letters and "\" paths, names in another letter case,
// devices as destinations, the character-26 cut, the messages and exit codes, the command tail
// without quoting, and concurrent runs queueing on the destination's lock.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/profile.h"
#include "tests/windows/harness.h"

namespace {

const char kDocument[] = "Send a line with the word HELP.\r\nBlank lines follow.\r\n\r\nEnd.";

// A control file with "\" paths in another letter case than the folders on disk, and a
// document whose name is written in yet another case.
void WriteCatalogue(const WinSandbox& box, const std::string& controlName = "quorin.ctl") {
  box.MakeFolder("Docs");
  box.Write("Docs\\Help.Txt", kDocument);
  std::string base = box.folder();
  for (char& c : base) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  box.Write(controlName, CrLf({"MAILPATH " + box.folder() + "MAIL\\",
                               "BASEPATH " + base + "docs\\",
                               "[faq] Questions and answers",
                               "help HELP.TXT How to ask",
                               "gone gone.txt Not there",
                               "[other] More"}));
}

const std::string kHeadings = "[FAQ] Questions and answers\r\n[OTHER] More\r\n";
const std::string kTopics = "[FAQ] Questions and answers\r\nHELP: How to ask\r\nGONE: Not there\r\n";
const std::string kHelp = "HELP: How to ask\r\n--------------------\r\n"
                          "Send a line with the word HELP.\r\nBlank lines follow.\r\n\r\nEnd.\r\n";

struct Answer {
  WinRun run;
  std::string dest;
};

Answer Ask(const WinSandbox& box, const std::string& tail, const std::string& before = "",
           OutputTo output = OutputTo::kPipe) {
  box.Write("dest.txt", before);
  Answer a{box.Run(tail, output), ""};
  a.dest = box.Read("dest.txt");
  return a;
}

void ExpectAnswer(const Answer& a, const std::string& dest) {
  EXPECT_EQ(a.run.exitCode, 0);
  EXPECT_EQ(a.run.output, "");
  EXPECT_EQ(a.dest, dest);
}

TEST(Windows, RunsAsCBbsQuorinExeWithBackslashPathsInAnyCase) {
  WinSandbox box("C:\\BBS\\");
  ASSERT_EQ(box.program(), "C:\\BBS\\QUORIN.EXE");
  WriteCatalogue(box);
  ExpectAnswer(Ask(box, "F dest.txt"), kHeadings);
  ExpectAnswer(Ask(box, "l DEST.TXT -s faq"), kTopics);
  ExpectAnswer(Ask(box, "S C:\\bbs\\Dest.Txt -C help -S FAQ", "OLD\r\n"), "OLD\r\n" + kHelp);
  ExpectAnswer(Ask(box, "S dest.txt -S faq -C gone"),
               "GONE: Not there\r\n--------------------\r\n* Lost in Space\r\n");
  // A quoted program name with a blank in its folder is skipped as the system reads it.
  WinSandbox spaced("C:\\My BBS\\");
  WriteCatalogue(spaced);
  spaced.Write("dest.txt", "");
  WinRun r = spaced.RunLine("\"C:\\My BBS\\QUORIN.EXE\" F dest.txt");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(spaced.Read("dest.txt"), kHeadings);
}

TEST(Windows, TheControlFileFollowsTheProgramsName) {
  WinSandbox box("", "Faq.Robot.exe");
  // os2 reads Faq.Robot.Ctl; dos cuts the name at its first dot and reads Faq.Ctl.
  WriteCatalogue(box, kNameEndsAtFirstDot ? "FAQ.CTL" : "faq.robot.ctl");
  box.Write("dest.txt", "");
  WinRun r = box.Run("F dest.txt");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest.txt"), kHeadings);
}

TEST(Windows, DevicesAsDestinations) {
  WinSandbox box;
  WriteCatalogue(box);
  for (const char* device : {"NUL", "nul", "\\\\.\\NUL"}) {
    WinRun r = box.Run(std::string("S ") + device + " -S faq -C help");
    EXPECT_EQ(r.exitCode, 0) << device;
    EXPECT_EQ(r.output, "") << device;
  }
  // Without a console (as here: standard output is a pipe), CON is not there to open.
  WinRun r = box.Run("F CON");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open dest file\r\n");
}

TEST(Windows, ACharacter26NearTheEndIsCutBeforeAppending) {
  WinSandbox box;
  WriteCatalogue(box);
  const std::string filler(200, 'x');
  struct Case {
    std::string before, after;
  } cases[] = {
      {"OLD\r\n\x1A", "OLD\r\n" + kHeadings},
      {"OLD\r\n\x1A" "junk\x1A", "OLD\r\n" + kHeadings},
      {"\x1A", kHeadings},
      // Only the last 128 bytes are looked at.
      {"A\x1A" + filler, "A\x1A" + filler + kHeadings},
  };
  for (const Case& c : cases) {
    ExpectAnswer(Ask(box, "F dest.txt", c.before), c.after);
  }
}

TEST(Windows, MessagesAndExitCodes) {
  const std::string mail = "MAILPATH C:\\MAIL\\";
  const std::string base = "BASEPATH C:\\DOCS\\";
  struct Case {
    std::vector<std::string> control;  // empty: no control file
    std::string tail;
    std::string message;
  } cases[] = {
      {{}, "F dest.txt", "Can't open .CTL-file!"},
      {{"ADDRESS 0:1/1", mail, base}, "F dest.txt", "Invalid address"},
      {{"MAILPATH", base}, "F dest.txt", "Invalid path to *.MSG"},
      {{mail, "BASEPATH ;"}, "F dest.txt", "Invalid path to document base"},
      {{mail}, "F dest.txt", "Missing parameters"},
      {{mail, base}, "F missing.txt", "Can't open dest file"},
      {{mail, base}, "X dest.txt", "Invalid parameter"},
  };
  for (const Case& c : cases) {
    WinSandbox box;
    if (!c.control.empty()) box.Write("QUORIN.CTL", CrLf(c.control));
    // The same bytes whether standard output is a pipe or a file.
    for (OutputTo output : {OutputTo::kPipe, OutputTo::kFile}) {
      Answer a = Ask(box, c.tail, "before\r\n", output);
      EXPECT_EQ(a.run.exitCode, 1) << c.message;
      EXPECT_EQ(a.run.output, c.message + "\r\n");
      EXPECT_EQ(a.dest, "before\r\n") << c.message;
    }
    EXPECT_FALSE(box.Exists("missing.txt"));
  }
  // Fewer than two words: nothing at all, exit code 0.
  WinSandbox box;
  for (const char* tail : {"", "F", "   F   "}) {
    WinRun r = box.Run(tail);
    EXPECT_EQ(r.exitCode, 0) << "'" << tail << "'";
    EXPECT_EQ(r.output, "");
  }
}

TEST(Windows, AnswersAreTheSameBytesWithStandardOutputAFile) {
  WinSandbox box;
  WriteCatalogue(box);
  ExpectAnswer(Ask(box, "S dest.txt -S faq -C help", "", OutputTo::kFile), kHelp);
  ExpectAnswer(Ask(box, "L dest.txt -S nothing", "", OutputTo::kFile),
               "FAQ List [NOTHING] not found\r\n");
}

TEST(Windows, QuotationMarksAreOrdinaryCharacters) {
  WinSandbox box;
  WriteCatalogue(box);
  // "-S is a word of its own, not the option: the list name stays empty.
  ExpectAnswer(Ask(box, "L dest.txt \"-S faq\""), "FAQ List [] not found\r\n");
  ExpectAnswer(Ask(box, "L dest.txt -S \"faq\""), "FAQ List [\"FAQ\"] not found\r\n");
  // A quoted destination is a name with quotation marks in it, which does not exist.
  WinRun r = box.Run("F \"dest.txt\"");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open dest file\r\n");
  // Tabs and runs of blanks separate like one blank.
  ExpectAnswer(Ask(box, "\t L \t dest.txt   -S\tfaq  "), kTopics);
}

// The program's path with a quoted part in the middle, as typed at the prompt: cmd starts the
// program with the line as typed, and the program finds its words after the whole name.
TEST(Windows, AQuotedPartInTheMiddleOfTheProgramsPath) {
  // Not C:\My BBS\, which another case of this suite uses at the same time.
  WinSandbox box("C:\\Our BBS\\");
  box.Write("QUORIN.CTL", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH C:\\DOCS\\", "[faq] Questions"}));
  box.Write("ANSWER.TXT", "");
  box.Write("RUN.BAT", "@C:\\\"Our BBS\"\\QUORIN.EXE F ANSWER.TXT\r\n");
  WinRun r = box.RunLine("cmd.exe /c RUN.BAT");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("ANSWER.TXT"), "[FAQ] Questions\r\n");
}

TEST(Windows, TheDosCommandTailHolds127Characters) {
  WinSandbox box;
  WriteCatalogue(box);
  // "L dest.txt" is 10 characters; 113 blanks bring the "f" of "-S faq" to character 127.
  Answer a = Ask(box, "L dest.txt" + std::string(113, ' ') + "-S faq");
  ExpectAnswer(a, kCommandTailLimit == 127 ? "FAQ List [F] not found\r\n" : kTopics);
  // A word that starts beyond character 127 is not there at all.
  a = Ask(box, "L dest.txt" + std::string(120, ' ') + "-S faq");
  ExpectAnswer(a, kCommandTailLimit == 127 ? "FAQ List [] not found\r\n" : kTopics);
}

TEST(Windows, TwentyConcurrentRunsAppendTwentyWholeAnswers) {
  WinSandbox box;
  box.MakeFolder("docs");
  // A document of many buffers, so that unlocked runs would interleave their writes.
  std::string document;
  for (int i = 0; i < 40000; ++i) document += "line " + std::to_string(i) + " of the big one\r\n";
  box.Write("docs\\big.txt", document);
  box.Write("QUORIN.CTL", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH " + box.folder() + "DOCS\\",
                               "[faq] Questions", "big big.txt A long document"}));
  box.Write("dest.txt", "OLD\r\n\x1A");
  const std::string answer = "BIG: A long document\r\n--------------------\r\n" + document;
  std::vector<std::unique_ptr<WinBackground>> runs;
  for (int i = 0; i < 20; ++i) {
    runs.push_back(std::make_unique<WinBackground>(
        box.program() + " S dest.txt -S faq -C big", box.folder()));
    ASSERT_TRUE(runs.back()->started());
  }
  for (auto& run : runs) EXPECT_EQ(run->Wait(), 0);
  std::string dest = box.Read("dest.txt");
  ASSERT_EQ(dest.size(), 5 + 20 * answer.size());
  EXPECT_EQ(dest.substr(0, 5), "OLD\r\n");
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(dest.compare(5 + i * answer.size(), answer.size(), answer) == 0)
        << "answer " << i << " is not whole";
  }
}

// Twenty runs at once rarely overlap under Wine: a lock held by another handle shows the wait.
// A reader's shared lock holds a run back as a writer's exclusive one does: a run that took its
// lock shared would append under a reader.
TEST(Windows, ARunWaitsWhileAnotherHandleLocksTheDestination) {
  WinSandbox box;
  WriteCatalogue(box);
  for (auto [flags, holderName] : {std::pair<DWORD, const char*>{0, "a reader"},
                                   {LOCKFILE_EXCLUSIVE_LOCK, "a writer"}}) {
    SCOPED_TRACE(holderName);
    box.Write("dest.txt", "OLD\r\n");
    HANDLE holder = CreateFileA(box.Path("dest.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    OVERLAPPED everything = {};
    ASSERT_TRUE(LockFileEx(holder, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 0xFFFFFFFFu,
                           0xFFFFFFFFu, &everything));
    WinBackground run(box.program() + " F dest.txt", box.folder());
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(run.StillRunningAfter(2000)) << "the run did not wait for " << holderName;
    EXPECT_EQ(box.Read("dest.txt"), "OLD\r\n");
    UnlockFileEx(holder, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, &everything);
    CloseHandle(holder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(box.Read("dest.txt"), "OLD\r\n" + kHeadings);
  }
}

TEST(Windows, ADocumentThatIsAFolderOrMissingIsLostInSpace) {
  WinSandbox box;
  WriteCatalogue(box);
  box.MakeFolder("Docs\\gone.txt");
  ExpectAnswer(Ask(box, "S dest.txt -S faq -C gone"),
               "GONE: Not there\r\n--------------------\r\n* Lost in Space\r\n");
}

// A device name is a device whatever its extension and whatever folder it stands in: answered
// as a missing document, not a byte read from it (COM1 would hold the run for ever, CON fail,
// NUL pass for an empty document). Written as the device's own path (\\.\NUL), it opens as
// a device and is answered so all the same.
TEST(Windows, ADocumentThatIsADeviceIsLostInSpace) {
  WinSandbox box;
  WriteCatalogue(box);
  const std::string docs = box.folder() + "Docs\\";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {docs, "COM1.TXT"}, {docs, "com1.txt"}, {docs, "AUX.TXT"}, {docs, "NUL.TXT"},
      {docs, "NUL"},      {docs, "CON"},      {docs, "con.txt"}, {docs, "PRN.DOC"},
      {"\\\\.\\", "NUL"},
  };
  for (const auto& [base, name] : cases) {
    SCOPED_TRACE(base + name);
    box.Write("quorin.ctl", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH " + base, "[faq] Questions",
                                  "dev " + name + " A device"}));
    ExpectAnswer(Ask(box, "S dest.txt -S faq -C dev"),
                 "DEV: A device\r\n--------------------\r\n* Lost in Space\r\n");
  }
}

// A pipe is read as a FIFO is, to the end of what its writer sent: the writer's close is the
// end of the data, not a failed read.
TEST(Windows, APipeDocumentIsReadUntilItsWriterCloses) {
  WinSandbox box;
  const std::string name = "quorin-doc-" + std::to_string(GetCurrentProcessId());
  const std::string path = "\\\\.\\pipe\\" + name;
  HANDLE pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  box.Write("quorin.ctl", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH \\\\.\\pipe\\", "[faq] Questions",
                                "pipe " + name + " From a pipe"}));
  const std::string sent = "line one\r\nline two";
  std::thread writer([&] {
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
      DWORD put = 0;
      WriteFile(pipe, sent.data(), static_cast<DWORD>(sent.size()), &put, nullptr);
      FlushFileBuffers(pipe);  // until the reader has it all
    }
    CloseHandle(pipe);
  });
  Answer a = Ask(box, "S dest.txt -S faq -C pipe");
  // A run that never opened the pipe leaves the writer waiting: it is let go.
  HANDLE late = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (late != INVALID_HANDLE_VALUE) CloseHandle(late);
  writer.join();
  ExpectAnswer(a, "PIPE: From a pipe\r\n--------------------\r\nline one\r\nline two\r\n");
}

// Names are bytes of the ANSI code page (1252 here), in the program's path as in a document's.
TEST(Windows, NamesWithBytesAbove127) {
  WinSandbox box("C:\\Caf\xE9\\");
  box.MakeFolder("docs");
  box.Write("docs\\men\xFA.txt", "Coffee.\r\n");
  box.Write("QUORIN.CTL", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH " + box.folder() + "DOCS\\",
                               "[caf\xE9] Caf\xE9", "menu men\xFA.txt Men\xFA"}));
  box.Write("dest.txt", "");
  WinRun r = box.RunLine("\"" + box.program() + "\" S dest.txt -S caf\xE9 -C menu");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest.txt"), "MENU: Men\xFA\r\n--------------------\r\nCoffee.\r\n");
}

// Started without a standard output handle, a run still answers; its message goes nowhere.
TEST(Windows, WithoutStandardOutput) {
  WinSandbox box;
  WriteCatalogue(box);
  box.Write("dest.txt", "");
  EXPECT_EQ(box.Run("F dest.txt", OutputTo::kNothing).exitCode, 0);
  EXPECT_EQ(box.Read("dest.txt"), kHeadings);
  EXPECT_EQ(box.Run("X dest.txt", OutputTo::kNothing).exitCode, 1);
  // What it writes to standard output is written to nowhere, not failed.
  EXPECT_EQ(box.Run("--version", OutputTo::kNothing).exitCode, 0);
  EXPECT_EQ(box.Run("--help", OutputTo::kNothing).exitCode, 0);
}

// A document that is also the destination is copied as it stood when it was opened.
TEST(Windows, ADocumentThatIsTheDestinationIsCopiedOnce) {
  WinSandbox box;
  WriteCatalogue(box);
  const std::string before = box.Read("Docs\\Help.Txt");
  WinRun r = box.Run("S docs\\help.txt -S faq -C help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("Docs\\Help.Txt"),
            before + "HELP: How to ask\r\n--------------------\r\n" + before + "\r\n");
}

// A document that another program holds open without sharing it is there all the same: the
// run fails ("I/O error") rather than answer that it is missing.
TEST(Windows, ADocumentHeldWithoutSharingIsAFailedRead) {
  WinSandbox box;
  WriteCatalogue(box);
  HANDLE held = CreateFileA(box.Path("Docs\\Help.Txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Answer a = Ask(box, "S dest.txt -S faq -C help");
  CloseHandle(held);
  EXPECT_EQ(a.run.exitCode, 1);
  EXPECT_EQ(a.run.output, "I/O error\r\n");
  EXPECT_EQ(a.dest, "HELP: How to ask\r\n--------------------\r\n");
  // Let go, it is read again.
  ExpectAnswer(Ask(box, "S dest.txt -S faq -C help"), kHelp);
}

// A destination or control file that another program holds open without sharing: the run says
// so at once, and the destination is left as it was.
TEST(Windows, ADestinationOrControlFileHeldWithoutSharingDoesNotOpen) {
  WinSandbox box;
  WriteCatalogue(box);
  struct Case {
    const char* held;
    const char* message;
  };
  for (const Case& c : {Case{"dest.txt", "Can't open dest file\r\n"},
                        Case{"quorin.ctl", "Can't open .CTL-file!\r\n"}}) {
    SCOPED_TRACE(c.held);
    box.Write("dest.txt", "before\r\n");
    HANDLE held = CreateFileA(box.Path(c.held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WinRun r = box.Run("F dest.txt");
    CloseHandle(held);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, c.message);
    EXPECT_EQ(box.Read("dest.txt"), "before\r\n");
  }
}

TEST(Windows, AReadOnlyDestinationIsNotAppendedTo) {
  WinSandbox box;
  WriteCatalogue(box);
  box.Write("dest.txt", "before\r\n");
  const std::string dest = box.Path("dest.txt");
  ASSERT_TRUE(SetFileAttributesA(dest.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE probe = CreateFileA(dest.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesA(dest.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "the read-only attribute does not hold here (Wine run as root)";
  }
  WinRun r = box.Run("F dest.txt");
  SetFileAttributesA(dest.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Can't open dest file\r\n");
  EXPECT_EQ(box.Read("dest.txt"), "before\r\n");
}

// The dos profile reads 67 characters of the program's folder, as DOS gave no more. A longer
// folder names no control file: cut, it would name a file in the folder above (here one that
// is there, and is not read). The os2 profile reads the whole folder.
TEST(Windows, AProgramFolderLongerThanTheDosProfileReads) {
  const std::string parent = "C:\\QUORIN-TESTS\\";
  const std::string name = "long-" + std::to_string(GetCurrentProcessId()) + "-";
  constexpr size_t kLength = 80;
  const std::string folder =
      parent + name + std::string(kLength - parent.size() - name.size() - 1, 'f') + "\\";
  ASSERT_EQ(folder.size(), kLength);
  WinSandbox box(folder);
  box.Write("QUORIN.CTL", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH C:\\DOCS\\", "[faq] Right"}));
  const std::string wrong = folder.substr(0, 67) + "QUORIN.Ctl";
  {
    std::ofstream out(wrong, std::ios::binary);
    out << CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH C:\\DOCS\\", "[wrong] Wrong file"});
  }
  Answer a = Ask(box, "F dest.txt");
  WinRun help = box.Run("--help");
  DeleteFileA(wrong.c_str());
  if (kFolderKeep == 67) {
    EXPECT_EQ(a.run.exitCode, 1);
    EXPECT_EQ(a.run.output, "Can't open .CTL-file!\r\n");
    EXPECT_EQ(a.dest, "");
    EXPECT_NE(help.output.find("control file: none (the program's folder is longer than the 67 "
                               "characters\r\n  this build reads"),
              std::string::npos)
        << help.output;
  } else {
    ExpectAnswer(a, "[FAQ] Right\r\n");
    EXPECT_NE(help.output.find("control file: " + folder + "QUORIN.Ctl\r\n"), std::string::npos)
        << help.output;
  }
  EXPECT_EQ(help.exitCode, 0);
}

// The program says where it looks for its control file: beside its own path as the system
// reports it, with the name cut by the profile's rule.
TEST(Windows, HelpNamesTheControlFileBesideTheProgram) {
  WinSandbox box("", "Faq.Robot.exe");
  WinRun r = box.Run("--help");
  EXPECT_EQ(r.exitCode, 0);
  const std::string control = box.folder() + (kNameEndsAtFirstDot ? "Faq.Ctl" : "Faq.Robot.Ctl");
  EXPECT_NE(r.output.find("control file: " + control + "\r\n"), std::string::npos) << r.output;
  // The manual is the text file of the zip.
  EXPECT_NE(r.output.find("See QUORIN.TXT beside the program.\r\n"), std::string::npos) << r.output;
  r = box.Run("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, std::string("quorin " QUORIN_VERSION " (") + kProfileName + " profile)\r\n");
}

}  // namespace
