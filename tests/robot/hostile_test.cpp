// Hostile requests: words are only quorin's arguments, names and subjects copied into a reply
// are cut and cleaned, a request of 10,000 lines is answered for its first REQUESTLIMIT, and
// the size of a reply is bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Lines = std::vector<std::string>;

TEST(RobotHostile, ShellAndPathWordsReachQuorinAsPlainWords) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  // A shell would run these or expand ${IFS}. Words are split at blanks only, so "$(touch" and
  // "hours;touch" each stay one word, and the replies below show them whole, in upper case.
  fields.text = NetmailText("2:5020/1", "2:5020/2",
                          {"S general $(touch pwned)", "L ;touch${IFS}pwned2", "S ../../etc passwd",
                           "S general hours;touch pwned3", "F `touch pwned4`"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Lines body = ReadMsg(box.Mail(3)).body;
  EXPECT_EQ(body, (Lines{"> S general $(touch pwned)", "Topic '$(TOUCH' not found!",
                         "> L ;touch${IFS}pwned2", "FAQ List [;TOUCH${IFS}PWNED2] not found",
                         "> S ../../etc passwd", "FAQ List [../../ETC] not found",
                         "> S general hours;touch pwned3", "Topic 'HOURS;TOUCH' not found!",
                         "> F `touch pwned4`", "[GENERAL] General questions",
                         "[MAIL] Netmail and echomail"}));
  // Had any of the commands run, its file would exist; the netmail folder is looked at for the
  // first one too.
  for (const char* f : {"pwned", "pwned2", "pwned3", "pwned4", "mail/pwned"}) {
    EXPECT_FALSE(box.Exists(f)) << f;
  }
}

TEST(RobotHostile, NamesAndSubjectsAreCleanedAndCut) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  // Only the control bytes go: \x01, the escape, CR and LF are dropped, while the printable "[2J"
  // that followed the escape stays, which gives "Eve[2JEvil".
  fields.from = std::string("Eve\x01\x1b[2J\r\nEvil");
  fields.subject = std::string("Re: re: \x07") + std::string(60, 'q');
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"F"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Msg reply = ReadMsg(box.Mail(3));
  EXPECT_EQ(reply.to, "Eve[2JEvil");
  // The two prefixes "Re: re: " become one "Re: " and the bell is dropped, but all 60 letters are
  // kept.
  EXPECT_EQ(reply.subject, "Re: " + std::string(60, 'q'));
  EXPECT_EQ(r.log.find('\x1b'), std::string::npos) << "no escape reaches the log";
  EXPECT_EQ(CountLines(r.log, "2.msg: Eve[2JEvil at 2:5020/1"), 1) << r.log;
}

TEST(RobotHostile, TenThousandRequestLinesAreAnsweredForTheFirstLimitOnly) {
  RobotBox box;
  box.WriteControl({"REQUESTLIMIT 5"});
  Lines lines;
  // Each line asks for a list of its own, so the answers show that exactly the first five were
  // taken, in order. The rest are counted in the note: 10000 - 5 = 9995.
  for (int i = 0; i < 10000; ++i) lines.push_back("L list" + std::to_string(i));
  MsgFields fields;
  fields.subject = "many";
  fields.text = NetmailText("2:5020/1", "2:5020/2", lines);
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Lines body = ReadMsg(box.Mail(3)).body;
  EXPECT_EQ(body, (Lines{"> L list0", "FAQ List [LIST0] not found", "> L list1",
                         "FAQ List [LIST1] not found", "> L list2", "FAQ List [LIST2] not found",
                         "> L list3", "FAQ List [LIST3] not found", "> L list4",
                         "FAQ List [LIST4] not found",
                         "* 9995 more request lines were not answered: at most 5 are answered "
                         "per message."}));
  EXPECT_EQ(CountLines(r.log, "5 requests (9995 over the limit), reply 3.msg"), 1) << r.log;
}

TEST(RobotHostile, AHugeAnswerIsSplitIntoAtMostFiftyParts) {
  RobotBox box;
  box.WriteControl({"REPLYSIZE 1024", "REPLYPARTS 50", "DAYLIMIT 50"});
  std::string big;
  // Each line takes at least 26 bytes with its CR, so the document has over 520,000 bytes, about
  // ten times what 50 parts of 1024 bytes can hold. The answer has to be cut.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + " of a long document\r\n";
  box.Write("docs/hours.txt", big);
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // The request is 2.msg, so 50 parts take the numbers 3 to 52, and part n - 2 is in file n.
  EXPECT_TRUE(box.Exists("mail/52.msg"));
  EXPECT_FALSE(box.Exists("mail/53.msg"));
  for (uint32_t n = 3; n <= 52; ++n) {
    Msg part = ReadMsg(box.Mail(n));
    // Kludge lines count against REPLYSIZE too.
    size_t size = 0;
    for (const std::string& line : part.body) size += line.size() + 1;
    // Two bytes more for each kludge: the \x01 in front of it and the CR after it.
    for (const std::string& line : part.kludges) size += line.size() + 2;
    EXPECT_LE(size, 1024u) << n;
    EXPECT_EQ(part.subject, "Re: Questions (" + std::to_string(n - 2) + "/50)");
  }
  Msg last = ReadMsg(box.Mail(52));
  // The notice has to fit inside the last part, which the loop above held to the same 1024 bytes.
  EXPECT_EQ(last.body.back(), "* The answer was cut here: it is too long for netmail.");
  Msg first = ReadMsg(box.Mail(3));
  EXPECT_EQ(first.body[0], "> S general hours");
  EXPECT_EQ(first.body[3], "line 0 of a long document");
}

TEST(RobotHostile, AnAnswerCannotEndTheTextOrPoseAsAKludge) {
  RobotBox box;
  box.WriteControl();
  // The length is given because a string made from the literal alone would end at the NUL in its
  // middle.
  box.Write("docs/hours.txt", std::string("\x01" "MSGID: 1:1/1 00000001\r\nbefore\0after\r\n", 37));
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Msg reply = ReadMsg(box.Mail(3));
  // A \x01 at the start of a line would make it a kludge and a NUL would end the message text, so
  // the first becomes "@" and the second a blank; "after" is still delivered.
  EXPECT_EQ(reply.body, (Lines{"> S general hours", "HOURS: When the board is up",
                               "--------------------", "@MSGID: 1:1/1 00000001",
                               "before after"}));
}

}  // namespace
