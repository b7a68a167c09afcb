// When the robot must not or cannot answer: a failing quorin, wrong settings and a wrong
// command line. Nothing is answered or marked, and the exit code says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

MsgFields Request() {
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"});
  return fields;
}

// A script that stands in for quorin at `name`, with a copy of quorin's control file beside it.
void WriteStandIn(const RobotBox& box, const std::string& name, const std::string& script) {
  box.Write(name, script);
  chmod(box.Path(name).c_str(), 0755);
  box.Write(name + ".Ctl", box.Read("quorin.Ctl"));
}

TEST(RobotFailure, AQuorinWithoutBasepathAnswersNothingAndMarksNothing) {
  // The robot reads the settings of the quorin it runs: here the one under other/.
  RobotBox box;
  box.WriteControl();
  std::filesystem::create_directory(box.Path("other"));
  std::filesystem::copy_file(box.Path("quorin"), box.Path("other/quorin"));
  box.Write("other/quorin.Ctl", "ADDRESS 2:5020/2\r\nMAILPATH " + box.folder() + "/mail/\r\n");
  box.Message(2, Request());
  std::string before = box.Mail(2);
  RobotResult r = box.Run({"--quorin", box.Path("other/quorin")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(CountLines(r.log, "Missing parameters"), 1) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg"}));
  EXPECT_EQ(box.Mail(2), before);
}

TEST(RobotFailure, AQuorinThatFailsLeavesTheRequestForTheNextRun) {
  RobotBox box;
  box.WriteControl();
  // A quorin that reads the same settings but fails as a broken installation would.
  WriteStandIn(box, "failing", "#!/bin/sh\necho 'I/O error'\nexit 1\n");
  box.Message(2, Request());
  std::string before = box.Mail(2);
  RobotResult r = box.Run({"--quorin", box.Path("failing")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered, tried again next run: "
                              "quorin S failed with exit code 1: I/O error"),
            1)
      << r.log;
  EXPECT_EQ(box.Mail(2), before);
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));

  // With a working quorin the next run answers it.
  RobotResult again = box.Run();
  EXPECT_EQ(again.exitCode, 0) << again.log;
  EXPECT_TRUE(box.Exists("mail/3.msg"));
}

TEST(RobotFailure, AQuorinKilledByASignalHasNotAnswered) {
  // It wrote a whole answer, then died: only its own end says whether the answer is right.
  for (const char* signal : {"KILL", "SEGV", "TERM"}) {
    SCOPED_TRACE(signal);
    RobotBox box;
    box.WriteControl();
    WriteStandIn(box, "dying",
                 std::string("#!/bin/sh\nprintf 'An answer\\r\\n' >>\"$2\"\nkill -") + signal +
                     " $$\n");
    box.Message(2, Request());
    std::string before = box.Mail(2);
    RobotResult r = box.Run({"--quorin", box.Path("dying")});
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered, tried again next run: "
                                "quorin S failed, killed by signal"),
              1)
        << r.log;
    EXPECT_EQ(box.Mail(2), before);
    EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
  }
}

TEST(RobotFailure, AQuorinThatHangsIsKilledAtTheTimeLimit) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.SetEnv("QUORIN_COMPANION_FAULT", "spawn:1:leap");  // the clock runs a day ahead
  box.WriteControl();
  WriteStandIn(box, "hanging", "#!/bin/sh\nexec sleep 60\n");
  box.Message(2, Request());
  std::string before = box.Mail(2);
  RobotResult r = box.Run({"--quorin", box.Path("hanging")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(CountLines(r.log, "not answered, tried again next run: quorin S did not end within 30 "
                              "seconds and was stopped"),
            1)
      << r.log;
  EXPECT_EQ(box.Mail(2), before);
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "quorin-robot.lock"}));
}

TEST(RobotFailure, WrongSettingsStopTheRunBeforeTheFolderIsTouched) {
  const struct {
    const char* what;
    std::vector<std::string> settings;
    const char* address;
    const char* logged;
  } cases[] = {
      {"no ADDRESS line", {}, "", "without an ADDRESS line"},
      {"an invalid ADDRESS", {}, "ADDRESS 2:5020", "Invalid address"},
      {"REQUESTLIMIT 0", {"REQUESTLIMIT 0"}, "ADDRESS 2:5020/2", "REQUESTLIMIT must be"},
      {"REPLYSIZE too small", {"REPLYSIZE 10"}, "ADDRESS 2:5020/2", "REPLYSIZE must be"},
      {"an empty ROBOTNAME", {"ROBOTNAME"}, "ADDRESS 2:5020/2", "ROBOTNAME needs a name"},
  };
  for (const auto& c : cases) {
    RobotBox box;
    box.WriteControl(c.settings, c.address);
    box.Message(2, Request());
    std::string before = box.Mail(2);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << c.what << "\n" << r.log;
    EXPECT_EQ(box.MailNames(), (Names{"2.msg"})) << c.what;
    EXPECT_EQ(box.Mail(2), before) << c.what;
  }
}

TEST(RobotFailure, AControlFileWithErrorsIsRefusedAndQuorinCheckNamed) {
  RobotBox box;
  box.WriteControl();
  // The document folder is not there: quorin would answer every topic "* Lost in Space".
  std::filesystem::rename(box.Path("docs"), box.Path("docs-moved"));
  box.Message(2, Request());
  std::string before = box.Mail(2);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1);
  // Named as `quorin-check --robot` prints it.
  EXPECT_EQ(CountLines(r.log, box.Path("quorin.Ctl") + ":3: error: the document folder \"" +
                                  box.Path("docs") + "/\" does not exist"),
            1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "not started: the control file has errors; quorin-check --robot " +
                                  box.Path("quorin.Ctl") + " says more"),
            1)
      << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg"}));
  EXPECT_EQ(box.Mail(2), before);
}

TEST(RobotFailure, TheCatalogueStopsNoRunAndIsNotReadAtTheStart) {
  // A missing document is quorin's answer to its topic alone ("* Lost in Space"), which
  // quorin-check reports; and a robot setting in the catalogue is a topic to quorin, not read.
  RobotBox box;
  box.WriteControl();
  box.WriteControlText(box.Read("quorin.Ctl") + "  gone gone.txt Not there\r\n" +
                       "ROBOTNAME Late Name\r\n");
  box.Write("docs/Late", "A late name\r\n");
  MsgFields lost;
  lost.text = NetmailText("2:5020/1", "2:5020/2", {"S mail gone"});
  box.Message(2, lost);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "error"), 0) << r.log;
  EXPECT_EQ(CountLines(r.log, "ROBOTNAME"), 0) << r.log;
  Msg reply = ReadMsg(box.Mail(3));
  EXPECT_EQ(reply.from, "FAQ");
  EXPECT_NE(reply.text.find("* Lost in Space"), std::string::npos) << reply.text;
}

TEST(RobotFailure, MissingQuorinAndMissingControlFile) {
  RobotBox box;
  box.WriteControl();
  RobotResult none = box.Run({"--quorin", box.Path("nothere")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(CountLines(none.log, "cannot find quorin at " + box.Path("nothere")), 1) << none.log;
  std::filesystem::remove(box.Path("quorin.Ctl"));
  RobotResult noControl = box.Run();
  EXPECT_EQ(noControl.exitCode, 1);
  EXPECT_EQ(CountLines(noControl.log, "cannot open the control file " + box.Path("quorin.Ctl")), 1)
      << noControl.log;
}

TEST(RobotCommandLine, HelpVersionAndWrongArguments) {
  RobotBox box;
  RobotResult help = box.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind(
                "Usage: quorin-robot [--quorin PATH] [--lock-wait SECONDS] [--help] [--version]\n", 0),
            0u);
  RobotResult version = box.Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "quorin-robot " QUORIN_VERSION "\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--quorin"}, {"-x"}, {"F"}, {"--quorin", ""}, {"--lock-wait"},
        {"--lock-wait", "0"}, {"--lock-wait=3601"}, {"--lock-wait", "2s"}, {"--lock-wait="}}) {
    RobotResult wrong = box.Run(args);
    EXPECT_EQ(wrong.exitCode, 2) << args[0];
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(CountLines(wrong.log, "Usage: quorin-robot"), 1) << wrong.log;
  }
}

}  // namespace
