// quorin-freq when things fail: quorin, the response list, the command line and the session
// file. A failed name gives no file and is logged; the other names are still answered.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

TEST(FreqFailures, AQuorinThatFailsForOneNameGivesNoFileForItAndTheOthersAreAnswered) {
  FreqBox box;
  box.WriteControl();
  // Fails for the list "mail" (exit 1 with quorin's message), dies of a signal for "tech",
  // and runs the real quorin otherwise.
  WriteStandIn(box, "picky",
               "#!/bin/sh\n"
               "case \"$4\" in\n"
               "  mail) printf 'I/O error\\r\\n'; exit 1 ;;\n"
               "  tech) kill -KILL $$ ;;\n"
               "esac\n"
               "exec \"" + box.Path("quorin") + "\" \"$@\"\n");
  box.Request("FAQ\nFAQ.mail\nFAQ.general\nFAQ.tech\n");
  // Run adds the session file by itself just when it gets no arguments, so a test that passes
  // options has to name it too.
  FreqResult r = box.Run({"--quorin", box.Path("picky"), box.Path("outb/139c0001.srf")});
  EXPECT_EQ(r.exitCode, 1) << r.log;
  // Of four names requested, mail and tech fail, which leaves two lines in the response list, in
  // the order of the request.
  EXPECT_EQ(box.SentNames(), (Strings{"FAQ.TXT", "GENERAL.LST"})) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ.mail: not answered, quorin L -S mail exited with 1: I/O error"),
            1) << r.log;
  // The shell kills itself with SIGKILL, signal 9, so there is no exit code to report and the log
  // tells the signal instead.
  EXPECT_EQ(CountLines(r.log, "FAQ.tech: not answered, quorin L -S tech ended by signal 9"), 1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "4 names of quorin's, 2 answered, 2 failed"), 1) << r.log;
  // The failed answers' files are gone from the private folder.
  ASSERT_EQ(box.TemporaryFolders().size(), 1u);
  // TemporaryFolders gives bare names, hence the "tmp/" in front. The ASSERT above must come
  // first: with no folder there, index 0 would be out of range.
  EXPECT_FALSE(box.Exists("tmp/" + box.TemporaryFolders()[0] + "/MAIL.LST"));
  EXPECT_FALSE(box.Exists("tmp/" + box.TemporaryFolders()[0] + "/TECH.LST"));
}

TEST(FreqFailures, AQuorinThatDoesNotEndIsKilledAtItsTimeLimit) {
  FreqBox box;
  box.WriteControl();
  // With exec the sleep takes the shell's place, so the process that is killed is the sleeper
  // itself and no child of a dead shell sleeps on for the minute.
  WriteStandIn(box, "hanging", "#!/bin/sh\nexec sleep 60\n");
  box.Request("FAQ\n");
  FreqResult r = box.Run({"--quorin", box.Path("hanging"), "--quorin-seconds=1",
                          box.Path("outb/139c0001.srf")});
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ: not answered, quorin F did not end within 1 second"), 1)
      << r.log;
  EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
  EXPECT_EQ(box.TemporaryFolders(), Strings{});  // nothing answered: the folder goes too
}

TEST(FreqFailures, AResponseListThatCannotBeWrittenLeavesNoAnswerBehind) {
  FreqBox box;
  box.WriteControl();
  // Both names can be answered, so the run has two finished answers to take back when the list
  // fails. The log still has just one line about it, not one for each name.
  box.Request("FAQ\nFAQ.general\n");
  // The response list is a folder.
  ASSERT_EQ(mkdir(box.Path("outb/139c0001.rsp").c_str(), 0755), 0);
  // Opening a folder for writing fails for root as well, which taking away write permission would
  // not ensure.
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "cannot add to the response list"), 1) << r.log;
  EXPECT_EQ(box.TemporaryFolders(), Strings{});  // its answers and its folder are removed
}

TEST(FreqFailures, ASetupThatCannotAnswerAnswersNothingAndSaysWhy) {
  const struct {
    const char* what;
    // Breaks one thing in a box that is otherwise ready to answer, so the logged reason can come
    // from that alone.
    std::function<void(const FreqBox&)> spoil;
    const char* logged;
  } cases[] = {
      {"no request list", [](const FreqBox& b) { unlink(b.Path("inb/d63eb39d.req").c_str()); },
       "cannot read the request list"},
      {"no quorin beside it", [](const FreqBox& b) { unlink(b.Path("quorin").c_str()); },
       "cannot find quorin at"},
      {"a control file quorin stops on",
       [](const FreqBox& b) { b.Write("quorin.Ctl", "MAILPATH /tmp/mail/\r\n[a] A\r\n"); },
       "Missing parameters"},
      // quorin-check's rule for the settings: here every document would be lost.
      {"a control file with an error",
       [](const FreqBox& b) { rename(b.Path("docs").c_str(), b.Path("docs-moved").c_str()); },
       "not started: the control file has errors; quorin-check "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh box for each case, as spoil deletes, moves or overwrites what the next case needs
    // whole.
    FreqBox box;
    box.WriteControl();
    box.Request("FAQ\n");
    // Comes after WriteControl and Request, which would otherwise write again the files it has
    // just spoiled.
    c.spoil(box);
    FreqResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
    EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
  }
}

TEST(FreqFailures, AWrongCommandLineOrAnUnreadableSessionFileExitsWithTwo) {
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ\n");
  // Its request list exists and is named properly; the missing ResponseList line is the one thing
  // that sets it apart from a session file that can be answered.
  box.Write("broken.srf", "Sysop Ann\nRequestList " + box.Path("inb/d63eb39d.req") + "\n");
  const struct {
    Strings args;
    const char* said;
  } cases[] = {
      {{"--nosuch", "x.srf"}, "unknown argument '--nosuch'"},
      {{"a.srf", "b.srf"}, "one session file only"},
      {{"--quorin"}, "--quorin needs the path"},
      {{"--quorin", box.Path("quorin")}, "no session file given"},
      {{"--quorin-seconds", "31", "x.srf"}, "--quorin-seconds needs a whole number of seconds from 1 to 30"},
      {{"--quorin-seconds=0", "x.srf"}, "--quorin-seconds needs a whole number"},
      {{"x.srf", "--quorin-seconds"}, "--quorin-seconds needs a whole number"},
      {{"--quorin-seconds", "-1", "x.srf"}, "--quorin-seconds needs a whole number"},
      {{box.Path("missing.srf")}, "cannot read the session file"},
      {{box.Path("outb")}, "cannot read the session file"},
      {{box.Path("broken.srf")}, "names no ResponseList"},
  };
  for (const auto& c : cases) {
    // None of the argument lists is empty, so Run adds no session file of its own; that is how "no
    // session file given" can be reached. One box serves all cases, since none should write
    // anything.
    FreqResult r = box.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.said << ": " << r.log;
    EXPECT_EQ(CountLines(r.log, c.said), 1) << r.log;
    // Errors belong in the log; output is kept for what was asked for, as with --help and
    // --version below.
    EXPECT_EQ(r.output, "");
  }
  EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
  FreqResult help = box.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 tries the start of the text alone, so the result 0 means "begins with".
  EXPECT_EQ(help.output.rfind("Usage: quorin-freq SRIFFILE [--quorin PATH]", 0), 0u);
  FreqResult version = box.Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("quorin-freq ", 0), 0u);
}

TEST(FreqFailures, TheSessionSocketItInheritsIsNotPassedOnToQuorin) {
  FreqBox box;
  box.WriteControl();
  // Lists its open descriptors into the answer.
  WriteStandIn(box, "lister", "#!/bin/sh\nls /proc/$$/fd > \"$2\"\n");
  box.Request("FAQ\n");
  int pair[2];
  // Both ends close on exec, so neither reaches quorin-freq by accident and the descriptor handed
  // over through the options is the one under test.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  // Takes the lowest free descriptor from 40 up, well clear of the low numbers a shell or ls opens
  // for itself, which could be mistaken for the session.
  int session = fcntl(pair[0], F_DUPFD_CLOEXEC, 40);
  ASSERT_GE(session, 40);
  FreqRunOptions options;
  options.inheritedHandle = session;
  FreqResult r = box.Run({"--quorin", box.Path("lister"), box.Path("outb/139c0001.srf")},
                         options);
  // Closed before the checks, because a failing ASSERT leaves the test at once and would skip
  // this.
  close(pair[0]);
  close(pair[1]);
  close(session);
  EXPECT_EQ(r.exitCode, 0) << r.log;
  ASSERT_EQ(box.Listed().size(), 1u);
  // Listed gives full paths while Read wants one relative to the box: the folder's length and one
  // more for the slash are cut off.
  std::string fds = box.Read(box.Listed()[0].substr(box.folder().size() + 1));
  // Shows that the listing was really written; with an empty answer the next check would pass
  // without proving anything.
  EXPECT_NE(fds.find("0\n"), std::string::npos) << fds;
  EXPECT_EQ(fds.find(std::to_string(session) + "\n"), std::string::npos) << fds;
}

}  // namespace
