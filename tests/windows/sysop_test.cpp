// What stopped or misled a Windows sysop, end to end: blanks in TEMP and in the install folder,
// a program path over 255 characters, the robot's lock file held by another process, the words
// of its log, and what quorin.exe and quorin-check.exe make of a pipe that its server
// disconnects and of a folder named CON.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "companion/answer_folder.h"
#include "core/profile.h"
#include "tests/windows/sysop_box.h"

namespace {

using Strings = std::vector<std::string>;

const char kRobot[] = "QUORIN-ROBOT.EXE";

// TEMP in a user's profile as Windows makes it, with the blank of the user's name in it.
std::string BlankTemp(const SysopBox& box) {
  box.box().MakeFolder("Users\\Ann User\\Temp");
  return box.Path("Users\\Ann User\\Temp\\");
}

// Both TEMP and the install folder with a blank: each is given to quorin by its short name, and
// the requests are answered.
TEST(SysopWindows, ARobotInAFolderWithABlankAndTempWithABlankAnswers) {
  SysopBox sysop("C:\\QUORIN-TESTS\\My BBS " + std::to_string(GetCurrentProcessId()) + "\\",
                 QUORIN_ROBOT_BINARY, kRobot);
  std::string temp = BlankTemp(sysop);
  std::string tempShort = ShortPath(temp);
  if (tempShort.empty() || tempShort.find(' ') != std::string::npos) {
    GTEST_SKIP() << "no short name without a blank for " << temp << " on this file system";
  }
  sysop.WriteControl();
  sysop.Toss();
  RunSetting setting("TEMP", temp);
  LoggedRun r = sysop.Run(sysop.Program(kRobot));
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // 1.msg holds the high-water mark 4.
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: 4 requests, reply 5.msg"), 1) << r.log;
  EXPECT_EQ(sysop.MailNames(), (Strings{"1.msg", "2.msg", "5.msg", "quorin-robot.lock"}));
  // Its private folder is gone again.
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// Where neither TEMP nor the install folder has a form without a blank short enough for
// quorin's names, the robot refuses at its start, saying both, and the check says it too.
TEST(SysopWindows, WithoutAFolderForQuorinsAnswersTheRobotRefusesAndTheCheckSaysWhy) {
  std::string folder = DeepFolder(kOpenNameLimit - kRobotAnswerRoom + 12, "My BBS\\");
  SysopBox sysop(folder, QUORIN_ROBOT_BINARY, kRobot);
  sysop.box().AddProgram(QUORIN_CHECK_BINARY, "QUORIN-CHECK.EXE");
  std::string folderShort = ShortPath(folder);
  if (!folderShort.empty() && folderShort.size() + kRobotAnswerRoom <= kOpenNameLimit) {
    GTEST_SKIP() << "the short name " << folderShort << " fits quorin's names";
  }
  sysop.WriteControl();
  sysop.Toss();
  // Not there, so it has no short name either.
  RunSetting setting("TEMP", "C:\\Users\\No One\\Temp\\");
  const std::string why = "quorin-robot cannot give quorin an answer file: neither TEMP nor the "
                          "program's folder can be part of quorin's command line";
  LoggedRun robot = sysop.Run(sysop.Program(kRobot));
  EXPECT_EQ(robot.exitCode, 1) << robot.log;
  EXPECT_EQ(CountLines(robot.log, why), 1) << robot.log;
  EXPECT_EQ(CountLines(robot.log, "TEMP C:\\Users\\No One\\Temp\\ holds a blank and has no short "
                                  "name; the program's folder " + folder + " holds a blank, as "
                                  "does its short name "),
            1) << robot.log;
  EXPECT_EQ(CountLines(robot.log, "not started: the control file has errors"), 1) << robot.log;
  EXPECT_EQ(sysop.MailNames(), (Strings{"1.msg", "2.msg"})) << "nothing answered, nothing marked";

  LoggedRun check = sysop.Run(sysop.Program("QUORIN-CHECK.EXE") + " --robot");
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_EQ(CountLines(check.output, "QUORIN.CTL:2: error: " + why), 1) << check.output;
  EXPECT_EQ(CountLines(check.output, "1 error"), 1) << check.output;
  // quorin itself needs no such folder: for it the same is a note.
  LoggedRun plain = sysop.Run(sysop.Program("QUORIN-CHECK.EXE"));
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_EQ(CountLines(plain.output, "QUORIN.CTL:2: note: " + why), 1) << plain.output;
}

// quorin-freq.exe in the same dead end: its log says that nothing can be listed.
TEST(SysopWindows, WithoutAFolderForQuorinsAnswersFreqSaysNothingCanBeListed) {
  std::string folder = DeepFolder(kOpenNameLimit - 31 + 10, "My BBS\\");
  SysopBox sysop(folder, QUORIN_FREQ_BINARY, "QUORIN-FREQ.EXE");
  std::string folderShort = ShortPath(folder);
  if (!folderShort.empty() && folderShort.size() + 31 <= kOpenNameLimit) {
    GTEST_SKIP() << "the short name " << folderShort << " fits quorin's names";
  }
  sysop.WriteControl();
  sysop.Write("REQ.REQ", "FAQ.general.about\r\n");
  std::string written = ShortPath(folder);
  sysop.Write("REQ.SRF", CrLf({"Sysop Ann User", "AKA 2:5020/1@fidonet",
                                     "RequestList " + written + "REQ.REQ",
                                     "ResponseList " + written + "REQ.RSP"}));
  RunSetting setting("TEMP", "C:\\Users\\No One\\Temp\\");
  LoggedRun r = sysop.Run(sysop.Program("QUORIN-FREQ.EXE") + " REQ.SRF");
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "no answer can be made, so nothing can be listed: neither TEMP nor "
                              "the program's folder"),
            1) << r.log;
  EXPECT_EQ(sysop.box().Read("REQ.RSP"), "");
}

// Whether another process holds a lock over the file's bytes, waited for at most a minute.
bool HeldByAnother(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool held = false;
  for (int tries = 0; tries < 600 && !held; ++tries) {
    OVERLAPPED at = {};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      UnlockFileEx(file, 0, 1, 0, &at);
      Sleep(100);
    } else {
      held = GetLastError() == ERROR_LOCK_VIOLATION;
    }
  }
  CloseHandle(file);
  return held;
}

// The robot's lock file held by another process: waited for a bounded time, said in the log
// when the wait starts and when it gives up; held open without sharing, a sharing violation.
TEST(SysopWindows, TheRobotsLockHeldByAnotherProcessIsWaitedForABoundedTime) {
  SysopBox sysop("", QUORIN_ROBOT_BINARY, kRobot);
  sysop.WriteControl();
  sysop.Toss();
  std::string lockFile = sysop.Path("MAIL\\quorin-robot.lock");
  sysop.Write("MAIL\\quorin-robot.lock", "");
  {
    WinBackground hold(std::string(QUORIN_HOLD_LOCK) + " " + lockFile + " 60", sysop.folder());
    ASSERT_TRUE(hold.started());
    ASSERT_TRUE(HeldByAnother(lockFile)) << "the holder did not take its lock within a minute";
    LoggedRun r = sysop.Run(sysop.Program(kRobot) + " --lock-wait 2");
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "quorin-robot: waiting for the lock file " + lockFile +
                                    ", which another process holds (at most 2 seconds)"),
              1) << r.log;
    EXPECT_EQ(CountLines(r.log, "cannot lock the netmail folder " + sysop.Path("MAIL\\") +
                                    " by its lock file " + lockFile +
                                    ": another process has held its lock for 2 seconds; the "
                                    "next run tries again"),
              1) << r.log;
    EXPECT_EQ(sysop.MailNames(), (Strings{"1.msg", "2.msg", "quorin-robot.lock"}));
  }
  HANDLE unshared = CreateFileA(lockFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(unshared, INVALID_HANDLE_VALUE);
  LoggedRun r = sysop.Run(sysop.Program(kRobot));
  CloseHandle(unshared);
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "by its lock file " + lockFile + ": a sharing violation: another "
                              "program holds it open without sharing"),
            1) << r.log;
  EXPECT_EQ(sysop.Run(sysop.Program(kRobot)).exitCode, 0) << "once let go, the lock is taken";
}

// MAILPATH without its closing "\" is logged with the "\" Windows writes.
TEST(SysopWindows, AMailPathWithoutItsEndIsLoggedWithABackslash) {
  SysopBox sysop("", QUORIN_ROBOT_BINARY, kRobot);
  std::vector<std::string> lines = {"ADDRESS 2:5020/2@fidonet", "MAILPATH " + sysop.Path("MAIL"),
                                    "BASEPATH " + sysop.Path("DOCS\\"), "[general] General",
                                    "about about.txt Who we are"};
  sysop.Write("QUORIN.CTL", CrLf(lines));
  LoggedRun r = sysop.Run(sysop.Program(kRobot));
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "quorin-robot: " + sysop.Path("MAIL\\") + ": 0 messages scanned"), 1)
      << r.log;
  EXPECT_EQ(r.log.find("MAIL/"), std::string::npos) << r.log;
}

// A program path over 255 characters names a control file quorin cannot open: the check and the
// companions say so, with the name, and never check or read another file. (Wine's calls take
// no path over 259 characters: the companions are copied in under short names.)
TEST(SysopWindows, AProgramPathOver255CharactersIsSaidToBeTooLong) {
  std::string folder = FolderOfLength(247);
  // The sandbox copies a program under a longer name first: quorin.exe is put in place here.
  SysopBox sysop(folder, QUORIN_ROBOT_BINARY, "R.EXE", "Q.EXE");
  ASSERT_TRUE(MoveFileA(sysop.Path("Q.EXE").c_str(), sysop.Path("QUORIN.EXE").c_str()));
  sysop.box().AddProgram(QUORIN_CHECK_BINARY, "C.EXE");
  sysop.box().AddProgram(QUORIN_FREQ_BINARY, "F.EXE");
  ASSERT_EQ(sysop.Path("QUORIN.EXE").size(), 257u);
  sysop.WriteControl();
  sysop.Write("REQ.SRF", CrLf({"Sysop Ann User", "AKA 2:5020/1@fidonet", "RequestList " +
                               sysop.Path("REQ.REQ"), "ResponseList " + sysop.Path("R.RSP")}));
  sysop.Write("REQ.REQ", "FAQ.general.about\r\n");
  LoggedRun check = sysop.Run(sysop.Path("C.EXE"));
  EXPECT_EQ(check.exitCode, 2) << check.output << check.log;
  EXPECT_EQ(check.output, "") << "no report on another file";
  EXPECT_EQ(CountLines(check.log, "quorin-check: " + folder + "quorin.Ctl: the name is longer "
                                  "than 255 characters"),
            1) << check.log;
  for (const std::string& line : {sysop.Path("R.EXE"), sysop.Path("F.EXE") + " REQ.SRF"}) {
    SCOPED_TRACE(line);
    LoggedRun r = sysop.Run(line);
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(r.log.find('\0'), std::string::npos) << "no NUL byte for a name";
    EXPECT_EQ(CountLines(r.log, "cannot use quorin at " + folder + "quorin.exe: the path is "
                                "longer than 255 characters, so quorin cannot open its control "
                                "file"),
              1) << r.log;
  }
}

// A pipe's server that flushes, then disconnects its client after its data, as Windows servers
// end a pipe: the document is read to its end and the run succeeds.
TEST(SysopWindows, APipeDocumentDisconnectedAfterItsDataIsReadToItsEnd) {
  WinSandbox box;
  const std::string name = "quorin-disconnect-" + std::to_string(GetCurrentProcessId());
  const std::string path = "\\\\.\\pipe\\" + name;
  HANDLE pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  box.Write("quorin.ctl", CrLf({"MAILPATH C:\\MAIL\\", "BASEPATH \\\\.\\pipe\\", "[faq] Questions",
                                "pipe " + name + " From a pipe"}));
  const std::string sent = "line one\r\nline two";
  bool served = false;
  std::thread server([&] {
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
      DWORD put = 0;
      WriteFile(pipe, sent.data(), static_cast<DWORD>(sent.size()), &put, nullptr);
      FlushFileBuffers(pipe);  // until the reader has it all
      served = DisconnectNamedPipe(pipe) != 0;
    }
  });
  box.Write("dest.txt", "");
  WinRun r = box.Run("S dest.txt -S faq -C pipe");
  // A run that never opened the pipe leaves the server waiting: it is let go.
  HANDLE late = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (late != INVALID_HANDLE_VALUE) CloseHandle(late);
  server.join();
  CloseHandle(pipe);
  EXPECT_TRUE(served);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(box.Read("dest.txt"), "PIPE: From a pipe\r\n--------------------\r\nline one\r\nline two\r\n");
}

// A folder named CON is a folder: quorin.exe answers its documents, and the check warns of no
// device; a document named CON in it still is one.
TEST(SysopWindows, AFolderNamedConIsNoDeviceForTheCheck) {
  SysopBox sysop("", QUORIN_CHECK_BINARY, "QUORIN-CHECK.EXE");
  // The system makes no folder named CON by its plain name; its long form is taken as written.
  ASSERT_TRUE(CreateDirectoryA(("\\\\?\\" + sysop.Path("DOCS\\CON")).c_str(), nullptr));
  sysop.Write("DOCS\\CON\\x.txt", "In a folder named CON\r\n");
  sysop.Write("QUORIN.CTL", CrLf({"ADDRESS 2:5020/1", "MAILPATH " + sysop.Path("MAIL\\"),
                                        "BASEPATH " + sysop.Path("DOCS\\"), "[a] List A",
                                        "x CON\\x.txt In CON", "y x\\CON.txt A device"}));
  LoggedRun check = sysop.Run(sysop.Program("QUORIN-CHECK.EXE") + " QUORIN.CTL");
  EXPECT_EQ(CountLines(check.output, "QUORIN.CTL:5:"), 0) << check.output;
  EXPECT_EQ(CountLines(check.output, "QUORIN.CTL:6: warning: document \"x\\CON.txt\" of topic "
                                     "\"Y\": \"CON.txt\" names a device on Windows"),
            1) << check.output;
  sysop.Write("dest.txt", "");
  WinRun q = sysop.box().Run("S dest.txt -S a -C x");
  EXPECT_EQ(q.exitCode, 0);
  EXPECT_EQ(sysop.box().Read("dest.txt"), "X: In CON\r\n--------------------\r\nIn a folder named CON\r\n");
  // Gone the same way, before the sandbox's own removal would open CON.
  DeleteFileA(("\\\\?\\" + sysop.Path("DOCS\\CON\\x.txt")).c_str());
  EXPECT_TRUE(RemoveDirectoryA(("\\\\?\\" + sysop.Path("DOCS\\CON")).c_str()));
}

// The check and its usage name the control file as it is on disk (QUORIN.CTL), whatever case
// the program's own name gives.
TEST(SysopWindows, TheControlFileIsNamedAsOnDisk) {
  SysopBox sysop("", QUORIN_CHECK_BINARY, "QUORIN-CHECK.EXE");
  sysop.WriteControl();
  LoggedRun help = sysop.Run(sysop.Program("QUORIN-CHECK.EXE") + " --help");
  EXPECT_NE(help.output.find("Without CONTROLFILE it checks " + sysop.Path("QUORIN.CTL") + "\r\n"),
            std::string::npos)
      << help.output;
  LoggedRun check = sysop.Run(sysop.Program("QUORIN-CHECK.EXE"));
  EXPECT_EQ(check.output.rfind(sysop.Path("QUORIN.CTL") + ": ", 0), 0u) << check.output;
}

// quorin-freq's usage shows binkd's exec line for the folder it is in, each "\" written twice.
TEST(SysopWindows, FreqsUsageShowsItsOwnFolder) {
  SysopBox sysop("", QUORIN_FREQ_BINARY, "QUORIN-FREQ.EXE");
  LoggedRun help = sysop.Run(sysop.Program("QUORIN-FREQ.EXE") + " --help");
  EXPECT_EQ(help.exitCode, 0);
  std::string doubled;
  for (char c : sysop.Path("QUORIN-FREQ.EXE")) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_NE(help.output.find("exec \"" + doubled + " *S\" *.req"), std::string::npos)
      << help.output;
  EXPECT_EQ(help.output.find("C:\\\\BBS\\\\"), std::string::npos) << help.output;
}

}  // namespace
