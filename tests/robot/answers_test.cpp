// What the robot answers: each kind of request, several in one message, none, and the reply's
// header and kludges; the request is marked Received and nothing else of it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Lines = std::vector<std::string>;

// The reply's text lines: each request line quoted, then quorin's own answer for it.
Lines Expected(const RobotBox& box, const std::vector<std::pair<std::string, Lines>>& asked) {
  Lines lines;
  for (const auto& [line, args] : asked) {
    lines.push_back("> " + line);
    // The expected text comes from quorin itself, run in the same box, so these tests pin the
    // robot to quorin's answer and not to a fixed wording. The control file must be written before
    // this is called.
    for (const std::string& l : AnswerLines(box.QuorinAnswer(args))) lines.push_back(l);
  }
  return lines;
}

// Finds the first kludge that begins with `key` and returns it whole, key included. An absent
// kludge gives "", so a caller can test absence by comparing with "". Keys carry their blank or
// colon to keep a longer name from matching.
std::string Kludge(const Msg& m, const std::string& key) {
  for (const std::string& k : m.kludges) {
    if (k.rfind(key, 0) == 0) return k;
  }
  return "";
}

TEST(RobotAnswers, EachKindOfRequestIsQuorinsAnswerAfterTheQuotedLine) {
  // `line` is what the requester writes, `args` the quorin command line whose answer it must
  // equal. The command letter may be lower case while the names keep their case: "l MAIL" becomes
  // L -S MAIL. Options written out keep their order, and an unknown list or topic still gets
  // quorin's answer with exit code 0.
  const struct {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"F", {"F"}},
      {"L general", {"L", "-S", "general"}},
      {"l MAIL", {"L", "-S", "MAIL"}},
      {"S general hours", {"S", "-S", "general", "-C", "hours"}},
      {"s general rules", {"S", "-S", "general", "-C", "rules"}},
      {"S -C hours -S general", {"S", "-C", "hours", "-S", "general"}},
      {"S general nosuch", {"S", "-S", "general", "-C", "nosuch"}},
      {"L nolist", {"L", "-S", "nolist"}},
  };
  for (const auto& c : cases) {
    // A fresh box for each case keeps the numbering fixed: the request is 2.msg, so the reply is
    // 3.msg.
    RobotBox box;
    box.WriteControl();
    MsgFields fields;
    fields.subject = "A question";
    fields.text = NetmailText("2:5020/1", "2:5020/2", {c.line});
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << c.line << "\n" << r.log;
    ASSERT_TRUE(box.Exists("mail/3.msg")) << c.line << "\n" << r.log;
    EXPECT_EQ(ReadMsg(box.Mail(3)).body, Expected(box, {{c.line, c.args}})) << c.line;
  }
}

TEST(RobotAnswers, SeveralRequestsInSubjectAndTextMakeOneReplyInTheirOrder) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  // The subject counts as the first request, ahead of the text. Of the six text lines three are
  // requests: the indented one is quoted without its leading blanks, and "helpful robot?" must not
  // be taken for HELP. That makes the 4 requests the log line below reports.
  fields.subject = "L general";
  fields.text = NetmailText("2:5020/1", "2:5020/2",
                          {"Hello robot, please send:", "  S general hours", "F", "helpful robot?",
                           "S mail netmail", "Thanks, Ann"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // The lock file stays in the folder after a run, so it belongs in the list. No 4.msg means that
  // the four requests share one reply.
  EXPECT_EQ(box.MailNames(), (Lines{"2.msg", "3.msg", "quorin-robot.lock"}));
  Lines expected = Expected(box, {{"L general", {"L", "-S", "general"}},
                                  {"S general hours", {"S", "-S", "general", "-C", "hours"}},
                                  {"F", {"F"}},
                                  {"S mail netmail", {"S", "-S", "mail", "-C", "netmail"}}});
  EXPECT_EQ(ReadMsg(box.Mail(3)).body, expected);
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: 4 requests, reply 3.msg"), 1) << r.log;
}

TEST(RobotAnswers, NoRequestLineAndHelpAreAnsweredWithTheHelpAndTheCatalogue) {
  for (const char* line : {"Hello, what can you do?", "HELP"}) {
    RobotBox box;
    box.WriteControl();
    MsgFields fields;
    fields.subject = "Hi";
    fields.text = NetmailText("2:5020/1", "2:5020/2", {line});
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    Lines body = ReadMsg(box.Mail(3)).body;
    // HELP is a request line and is quoted, so the help text starts at index 1. The greeting is no
    // request, nothing is quoted, and the help starts at index 0.
    size_t first = std::string(line) == "HELP" ? 1 : 0;
    ASSERT_GT(body.size(), first + 3) << line;
    if (first == 1) {
      EXPECT_EQ(body[0], "> HELP");
    }
    EXPECT_EQ(body[first], "This is the FAQ robot of 2:5020/2. Write netmail to FAQ at 2:5020/2");
    EXPECT_NE(std::find(body.begin(), body.end(),
                        "  for one topic's document:           S list topic"),
              body.end());
    // The catalogue closes it, as F answers it.
    Lines catalogue = AnswerLines(box.QuorinAnswer({"F"}));
    // Without this check a body shorter than the catalogue would put the iterator below before
    // begin(), which is undefined.
    ASSERT_GE(body.size(), catalogue.size());
    EXPECT_EQ(Lines(body.end() - static_cast<long>(catalogue.size()), body.end()), catalogue);
  }
}

TEST(RobotAnswers, TheReplyGoesBackToTheRequesterWithItsKludges) {
  RobotBox box;
  box.WriteControl({"CHARSET CP437 2"}, "ADDRESS 2:5020/2@fidonet");
  MsgFields fields;
  fields.from = "Pat Point";
  fields.subject = "Re: From a point";
  fields.origPoint = 5;
  // The literal is split after \x01 because a hex escape takes every hex digit that follows:
  // "\x01FMPT" would begin with the single byte 0x1F, followed by "MPT".
  fields.text = "\x01" "FMPT 5\r" + NetmailText("2:5020/1", "2:5020/2", {"F"}, "2:5020/1.5 2a23f200");
  box.Message(4, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Msg reply = ReadMsg(box.Mail(5));
  EXPECT_EQ(reply.from, "FAQ");
  EXPECT_EQ(reply.to, "Pat Point");
  EXPECT_EQ(reply.subject, "Re: From a point");
  EXPECT_EQ(reply.attribute, 0x0101);  // Private and Local
  EXPECT_EQ(reply.replyTo, 4);
  // The form is "01 Jan 86  02:34:56": 9 characters of date, two blanks at indexes 9 and 10, and 8
  // of time, 19 in all.
  EXPECT_EQ(reply.date.size(), 19u);
  EXPECT_EQ(reply.date.substr(9, 2), "  ");
  EXPECT_EQ((std::vector<uint16_t>{reply.origZone, reply.origNet, reply.origNode, reply.origPoint}),
            (std::vector<uint16_t>{2, 5020, 2, 0}));
  EXPECT_EQ((std::vector<uint16_t>{reply.destZone, reply.destNet, reply.destNode, reply.destPoint}),
            (std::vector<uint16_t>{2, 5020, 1, 5}));
  // INTL names the destination first and carries no points. The requester's point 5 goes into
  // TOPT, and the robot's own point is 0, so there is no FMPT.
  EXPECT_EQ(Kludge(reply, "INTL "), "INTL 2:5020/1 2:5020/2");
  EXPECT_EQ(Kludge(reply, "TOPT "), "TOPT 5");
  EXPECT_EQ(Kludge(reply, "FMPT "), "");
  EXPECT_EQ(Kludge(reply, "REPLY: "), "REPLY: 2:5020/1.5 2a23f200");
  EXPECT_EQ(Kludge(reply, "PID: "), "PID: quorin-robot " QUORIN_VERSION);
  EXPECT_EQ(Kludge(reply, "CHRS: "), "CHRS: CP437 2");
  std::string msgid = Kludge(reply, "MSGID: ");
  // Only the length is compared here, since the serial's value is not fixed: 24 characters up to
  // the blank and 8 for the serial make 32.
  ASSERT_EQ(msgid.size(), std::string("MSGID: 2:5020/2@fidonet 12345678").size()) << msgid;
  EXPECT_EQ(msgid.rfind("MSGID: 2:5020/2@fidonet ", 0), 0u) << msgid;
}

TEST(RobotAnswers, TheRequestsMsgidWithoutABlankAndItsCharsetAreKept) {
  const struct {
    const char* what;
    std::vector<std::string> settings;
    const char* chrs;
  } cases[] = {
      {"no CHARSET: the request's", {}, "CHRS: CP866 2"},
      {"CHARSET set: the setting's", {"CHARSET LATIN-1 2"}, "CHRS: LATIN-1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RobotBox box;
    box.WriteControl(c.settings);
    MsgFields fields;
    fields.subject = "\x8f\xe0\xa8\xa2\xa5\xe2";  // CP866 text
    // The MSGID kludge has no blank after its colon, yet REPLY must come out with exactly one.
    fields.text = "\x01" "INTL 2:5020/2 2:5020/1\r\x01" "MSGID:2:5020/1 0000abcd\r\x01"
                  "CHRS: CP866 2\rF\r";
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    Msg reply = ReadMsg(box.Mail(3));
    EXPECT_EQ(Kludge(reply, "REPLY: "), "REPLY: 2:5020/1 0000abcd");
    EXPECT_EQ(Kludge(reply, "CHRS: "), c.chrs);
  }
  // Without either, no CHRS at all.
  RobotBox box;
  box.WriteControl();
  MsgFields plain;
  plain.text = NetmailText("2:5020/1", "2:5020/2", {"F"});
  box.Message(2, plain);
  box.Run();
  // The key has no colon, so a CHRS kludge in any form would be found.
  EXPECT_EQ(Kludge(ReadMsg(box.Mail(3)), "CHRS"), "");
}

TEST(RobotAnswers, TheRequestIsMarkedReceivedInPlaceAndASecondRunAnswersNothing) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"});
  box.Message(2, fields);
  std::string before = box.Mail(2);
  RobotResult first = box.Run();
  EXPECT_EQ(first.exitCode, 0) << first.log;
  std::string after = box.Mail(2);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(ReadMsg(after).attribute, 0x0009 | 0x0004);
  // The attribute word is bytes 186 and 187 of the header. Putting the old two bytes back lets one
  // comparison cover the rest of the file; the size check above keeps the indexes and the
  // comparison meaningful.
  after[186] = before[186];
  after[187] = before[187];
  EXPECT_EQ(after, before);  // only the attribute word changed

  std::string reply = box.Mail(3);
  RobotResult second = box.Run();
  EXPECT_EQ(second.exitCode, 0) << second.log;
  EXPECT_EQ(box.MailNames(), (Lines{"2.msg", "3.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Mail(3), reply);
  // The two scanned are the request, now Received, and the robot's own reply, which must not be
  // taken for a new request.
  EXPECT_EQ(CountLines(second.log, "2 messages scanned, 0 answered"), 1) << second.log;
}

TEST(RobotAnswers, NetmailAsCrashmailTossedItIsAnswered) {
  RobotBox box;
  box.WriteControl();
  for (const auto& [name, number] :
       std::vector<std::pair<std::string, int>>{{"request.msg", 2}, {"sysop.msg", 3},
                                                {"point-request.msg", 4}, {"highwater-1.msg", 1}}) {
    std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/tests/robot/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The fixture bytes go in unchanged, so the robot reads headers and kludges that the harness
    // did not build.
    box.Write("mail/" + std::to_string(number) + ".msg", bytes.str());
  }
  std::string sysop = box.Mail(3);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(),
            (Lines{"1.msg", "2.msg", "3.msg", "4.msg", "5.msg", "6.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Mail(3), sysop);
  // Messages 2 and 4 are answered in increasing number and take the next free numbers, 5 and 6.
  // Messages 1 and 3 get no reply.
  Msg toAnn = ReadMsg(box.Mail(5));
  Msg toPat = ReadMsg(box.Mail(6));
  EXPECT_EQ(toAnn.to, "Ann User");
  EXPECT_EQ(toAnn.subject, "Re: Questions");
  EXPECT_EQ(toPat.to, "Pat Point");
  EXPECT_EQ(Kludge(toPat, "TOPT "), "TOPT 5");
  // Both requests ask the same four things, so one expected body serves both replies.
  Lines expected = Expected(box, {{"S general hours", {"S", "-S", "general", "-C", "hours"}},
                                  {"L mail", {"L", "-S", "mail"}},
                                  {"F", {"F"}},
                                  {"S general nosuch", {"S", "-S", "general", "-C", "nosuch"}}});
  EXPECT_EQ(toAnn.body, expected);
  EXPECT_EQ(toPat.body, expected);
}

}  // namespace
