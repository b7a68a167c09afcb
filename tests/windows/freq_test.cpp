// quorin-freq.exe end to end: the real program and quorin.exe in a sandbox, over session files
// and request lists as binkd leaves them, with its private folders under %TEMP%.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

// Without its line feed, which the test adds both when it writes the list and when it builds the
// expected one.
const std::string kOtherProcessorsLine = "+C:\\FILES\\NODELIST.ZIP";

// Six names are requested: five of quorin's, in mixed case, with a password, with a dot in the
// topic and with an unknown section, and one that belongs to another processor. The response list
// already holds a line, so the run must append to it.
TEST(FreqOnWindows, EachNameOfOursIsQuorinsAnswerInAPrivateFolderUnderTemp) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("FAQ\r\nfaq.GENERAL\r\nFAQ.general.hours !secret\r\nFAQ.mail.v.32bis\r\n"
              "FAQ.nothere\r\nNODELIST\r\n");
  box.Write("outb\\139c0001.rsp", kOtherProcessorsLine + "\n");
  FreqWinResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.output, "");

  // The end of the folder's name differs from run to run, so it is read from tmp and the expected
  // paths are built on it. This is an ASSERT because the next lines index the first entry.
  ASSERT_EQ(box.TemporaryFolders().size(), 1u);
  std::string folder = box.Path("tmp\\") + box.TemporaryFolders()[0] + "\\";
  // rfind with position 0 can match at the very start alone, so a result of 0 means "begins with".
  EXPECT_EQ(box.TemporaryFolders()[0].rfind("quorin-freq.", 0), 0u);
  // The expected file name beside the command whose output it must hold. A section gives .LST and
  // a topic .TXT, both in capitals, and a dot inside the topic becomes an underscore: v.32bis is
  // sent as V_32BIS.TXT.
  const struct {
    const char* sentAs;
    const char* quorin;
  } answers[] = {
      {"FAQ.TXT", "F"},
      {"GENERAL.LST", "L -S general"},
      {"HOURS.TXT", "S -S general -C hours"},
      {"V_32BIS.TXT", "S -S mail -C v.32bis"},
      {"NOTHERE.LST", "L -S nothere"},  // quorin's own not-found answer
  };
  // Each file as "-", its absolute path in the run's own folder and a line feed: the bytes
  // binkd reads back.
  std::string list = kOtherProcessorsLine + "\n";  // another processor's line stays first
  for (const auto& a : answers) {
    SCOPED_TRACE(a.sentAs);
    list += "-" + folder + a.sentAs + "\n";
    std::string answer = box.Read("tmp\\" + box.TemporaryFolders()[0] + "\\" + a.sentAs);
    EXPECT_EQ(answer, box.QuorinAnswer(a.quorin));
    // Two empty answers would also be equal, so the comparison above needs this check beside it.
    EXPECT_FALSE(answer.empty());
  }
  EXPECT_EQ(box.Read("outb\\139c0001.rsp"), list);
  // The request carried "!secret", but the logged command and file name are those of the plain
  // topic.
  EXPECT_EQ(CountLines(r.log, "FAQ.general.hours: quorin S -S general -C hours, sent as "
                              "HOURS.TXT"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "NODELIST: not a name of quorin's, left alone"), 1) << r.log;
  // FAQ.nothere counts as answered, since quorin's not-found text is sent like any other answer.
  EXPECT_EQ(CountLines(r.log, "5 names of quorin's, 5 answered, 0 failed"), 1) << r.log;
}

// The third name begins with FAQ but goes on with backslashes and "..", and must be left alone
// like the two foreign ones. With nothing to answer, neither a private folder nor a response list
// may appear.
TEST(FreqOnWindows, NoNameOfOursLeavesTheResponseListAndTempAlone) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("FILES\r\nNODELIST !pw\r\nFAQ\\..\\x\r\n");
  FreqWinResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(box.Exists("outb\\139c0001.rsp"));
  EXPECT_EQ(box.TemporaryFolders(), Strings{});
  EXPECT_EQ(CountLines(r.log, "not a name of quorin's, left alone"), 3) << r.log;
}

// A %TEMP% whose path binkd would cut at a blank, or which makes the answer's path longer than
// quorin opens, is given by its short name, which has neither fault.
TEST(FreqOnWindows, ATempThatCannotBeListedIsGivenByItsShortName) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("FAQ\r\n");
  box.MakeFolder("my temp");
  std::string deep = box.Path(std::string(210, 'd'));  // longer than either profile takes
  ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
  for (std::string temp : {box.Path("my temp"), deep}) {
    SCOPED_TRACE(temp);
    char shortName[MAX_PATH];
    DWORD length = GetShortPathNameA(temp.c_str(), shortName, MAX_PATH);
    // GetShortPathNameA returns 0 on failure and the size it needs when the buffer is too small,
    // so both mean there is no usable name. GTEST_SKIP leaves the whole test, so a skip at the
    // first folder leaves the second untried.
    if (length == 0 || length >= MAX_PATH) GTEST_SKIP() << "no short name for " << temp;
    // Emptied for each folder, so that the single line expected below comes from this round's run.
    box.Write("outb\\139c0001.rsp", "");
    FreqWinOptions options;
    options.temporaryFolder = temp;
    FreqWinResult r = box.Run({}, options);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    Strings lines = box.ListLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("-" + std::string(shortName, length) + "\\quorin-freq.", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[0].find(' '), std::string::npos) << lines[0];
    EXPECT_EQ(BaseName(lines[0]), "FAQ.TXT");
  }
}

// Sets the last-write time of a file or folder to the given number of hours ago; creation and
// access times stay as they are. A failed ASSERT returns from this helper, not from the test that
// called it.
void SetAge(const std::string& path, int hours) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder; without it the call fails
  // for all but plain files.
  HANDLE handle = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // FILETIME is two 32-bit halves; joined into 64 bits, the subtraction borrows across them
  // correctly.
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  // The unit is 100 nanoseconds, 10,000,000 to the second: 25 hours are 25 * 3600 * 10,000,000 =
  // 900,000,000,000 units. The cast comes first so that the product is made in 64 bits.
  t.QuadPart -= static_cast<ULONGLONG>(hours) * 3600 * 10000000;
  FILETIME then = {t.LowPart, t.HighPart};
  EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &then));
  CloseHandle(handle);
}

// Ages of 25 and 23 hours lie on either side of the limit. Of the four entries just one meets
// every condition: the program's own prefix, a folder, and old enough. The request names nothing
// of quorin's, so the run adds no folder of its own to the list compared.
TEST(FreqOnWindows, OldFoldersOfItsOwnAreRemovedAtStartAndNothingElse) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("NODELIST\r\n");
  for (const char* name : {"quorin-freq.old111", "quorin-freq.new222", "other.old333"}) {
    box.MakeFolder(std::string("tmp\\") + name);
    box.Write(std::string("tmp\\") + name + "\\FAQ.TXT", "an answer of an earlier run\r\n");
  }
  box.Write("tmp\\quorin-freq.file44", "a file, not a folder");
  // The file's write brought the folders' times to now: they age after it.
  SetAge(box.Path("tmp\\quorin-freq.old111"), 25);
  SetAge(box.Path("tmp\\other.old333"), 25);
  SetAge(box.Path("tmp\\quorin-freq.file44"), 25);
  SetAge(box.Path("tmp\\quorin-freq.new222"), 23);
  FreqWinResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.TemporaryFolders(),
            (Strings{"other.old333", "quorin-freq.file44", "quorin-freq.new222"}));
  EXPECT_EQ(CountLines(r.log, "removed 1 old folder in " + box.Path("tmp")), 1) << r.log;
}

// Each case must stop the run before any answer is made: exit code 1, one log line with the
// reason, no response list and no private folder.
TEST(FreqOnWindows, AWrongSettingOrAControlFileWithAnErrorAnswersNothing) {
  const struct {
    std::vector<std::string> settings;
    bool moveDocuments;
    const char* logged;
  } cases[] = {
      {{"FREQLIMIT 0"}, false, "control file line 1: FREQLIMIT"},
      {{"FREQLIMIT ten"}, false, "control file line 1: FREQLIMIT"},
      {{"FREQNAME FAQ.X"}, false, "control file line 1: FREQNAME"},
      {{"FREQNAME a b"}, false, "control file line 1: FREQNAME"},
      // quorin-check's rule for the settings: a document folder that is not there loses every
      // document (a single document's fault stops no run: the catalogue is not read at start).
      {{}, true, "not started: the control file has errors; quorin-check "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    FreqWinBox box;
    box.WriteControl(c.settings);
    // BASEPATH still names the old folder, which is how the control file comes to have an error
    // without a wrong line in it.
    if (c.moveDocuments) MoveFileA(box.Path("docs").c_str(), box.Path("docs-moved").c_str());
    box.Request("FAQ\r\n");
    FreqWinResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
    EXPECT_FALSE(box.Exists("outb\\139c0001.rsp"));
    EXPECT_EQ(box.TemporaryFolders(), Strings{});
  }
}

// Exit code 2 marks a run that had no usable session file or command line, as against 1 for a run
// that failed later or had a faulty control file.
TEST(FreqOnWindows, AWrongCommandLineOrASessionFileThatIsNoFileExitsWithTwo) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("FAQ\r\n");
  // A readable session file that lacks its ResponseList line, for the last case.
  box.Write("broken.srf", "Sysop Ann\nRequestList " + box.Path("inb\\d63eb39d.req") + "\n");
  const struct {
    Strings args;
    std::string said;
  } cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{box.Path("a.srf"), box.Path("b.srf")}, "one session file only"},
      {{"--quorin", box.Path("quorin.exe")}, "no session file given"},
      {{box.Path("missing.srf")}, "cannot read the session file"},
      {{box.Path("outb")}, "cannot read the session file " + box.Path("outb") + ": a folder"},
      // A device name is a device in every folder, whatever its extension.
      {{box.Path("outb\\NUL.SRF")}, ": a device, not a file"},
      {{"COM1"}, ": a device, not a file"},
      {{box.Path("broken.srf")}, "names no ResponseList"},
  };
  // All cases share one box, so the check after the loop covers every run: none of them may have
  // created the response list, although a valid request lies ready.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    FreqWinResult r = box.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.log;
    EXPECT_EQ(CountLines(r.log, c.said), 1) << r.log;
    EXPECT_EQ(r.output, "");
  }
  EXPECT_FALSE(box.Exists("outb\\139c0001.rsp"));
}

// No control file is written here: --help and --version must succeed without one.
TEST(FreqOnWindows, HelpNamesTheTextManualAndTheExecLineOfWindows) {
  FreqWinBox box;
  FreqWinResult help = box.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("Usage: quorin-freq SRIFFILE [--quorin PATH]", 0), 0u);
  // Its own path, as binkd reads it: "\\" in its configuration is one "\".
  std::string doubled;
  // Doubles each backslash, so C:\box becomes C:\\box, and copies every other character once.
  for (char c : box.Path("quorin-freq.exe")) {
    doubled += c == '\\' ? std::string(2, c) : std::string(1, c);
  }
  EXPECT_NE(help.output.find("exec \"" + doubled + " *S\" *.req"), std::string::npos)
      << help.output;
  EXPECT_NE(help.output.find("See QUORIN-FREQ.TXT beside the program."), std::string::npos);
  // The Windows help must not point to a manual page or a Unix path.
  EXPECT_EQ(help.output.find("man "), std::string::npos);
  EXPECT_EQ(help.output.find("/usr/"), std::string::npos);
  FreqWinResult version = box.Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("quorin-freq ", 0), 0u);
}

// A stand-in for quorin.exe (the probe, told how to fail), with a copy of the control file.
void AddStandIn(const FreqWinBox& box) {
  // Call it after WriteControl, because it copies QUORIN.CTL as it is at that moment.
  box.AddProgram(CHILD_PROBE_BINARY, "standin.exe");
  box.Write("STANDIN.CTL", box.Read("QUORIN.CTL"));
}

// The probe is started with quorin's words, which are no mode of its own, so its behaviour is set
// through the environment, which overrides them. "crash" ignores its value; "sleep" takes 60000
// milliseconds, far past the limit of 1 second given by --quorin-seconds.
TEST(FreqOnWindows, AQuorinThatFailsCrashesOrHangsGivesNoFileForItsName) {
  const struct {
    const char* mode;
    const char* value;
    const char* logged;
  } cases[] = {
      {"exit", "1", "FAQ: not answered, quorin F exited with 1"},
      {"crash", "0", "FAQ: not answered, quorin F ended by status 0xC0000005"},
      {"sleep", "60000", "FAQ: not answered, quorin F did not end within 1 second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    FreqWinBox box;
    box.WriteControl();
    AddStandIn(box);
    box.Request("FAQ\r\n");
    FreqWinOptions options;
    options.environment = {{"CHILD_PROBE_MODE", c.mode}, {"CHILD_PROBE_VALUE", c.value}};
    ULONGLONG start = GetTickCount64();
    FreqWinResult r =
        box.Run({"--quorin", box.Path("standin.exe"), "--quorin-seconds", "1",
                 box.Path("outb\\139c0001.srf")},
                options);
    // Half of the 60 seconds the sleeping child asks for, so passing shows that it was ended and
    // not waited for.
    EXPECT_LT(GetTickCount64() - start, 30000u);
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "1 name of quorin's, 0 answered, 1 failed"), 1) << r.log;
    EXPECT_FALSE(box.Exists("outb\\139c0001.rsp"));
    EXPECT_EQ(box.TemporaryFolders(), Strings{});  // nothing answered: the folder goes too
  }
}

// Both answers can be made, but neither can be listed, so both must be removed along with their
// folder.
TEST(FreqOnWindows, AResponseListThatCannotBeWrittenLeavesNoAnswerBehind) {
  FreqWinBox box;
  box.WriteControl();
  box.Request("FAQ\r\nFAQ.general\r\n");
  // A folder under the response list's name makes opening it for writing fail, with no need for
  // the fault injector.
  box.MakeFolder("outb\\139c0001.rsp");
  FreqWinResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "cannot add to the response list"), 1) << r.log;
  EXPECT_EQ(box.TemporaryFolders(), Strings{});
}

}  // namespace
