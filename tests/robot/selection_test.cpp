// Which messages are requests: to one of the robot's names, at its address, neither Received
// nor Local. Every other message is left byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

// A request the robot does answer: FAQ at 2:5020/2, with the INTL kludge agreeing with the
// header's defaults. A test changes one thing in it, so that the change alone decides the outcome.
MsgFields Request(const std::string& line = "F") {
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {line});
  return fields;
}

TEST(RobotSelection, MessagesThatAreNoNewRequestsForThisRobotAreLeftAlone) {
  struct Case {
    const char* what;
    MsgFields fields;
  };
  std::vector<Case> cases;
  MsgFields sysop = Request();
  sysop.to = "Sysop";
  cases.push_back({"to another name", sysop});
  // "FAQS" begins with the robot's whole name, so a comparison that stopped after three characters
  // would take it.
  MsgFields prefix = Request();
  prefix.to = "FAQS";
  cases.push_back({"to a longer name", prefix});
  // The header still says node 2 and only INTL says node 3, so the message is left alone only if
  // INTL outranks the header.
  MsgFields elsewhere = Request();
  elsewhere.text = NetmailText("2:5020/1", "2:5020/3", {"F"});
  cases.push_back({"to another node by INTL", elsewhere});
  MsgFields zone = Request();
  zone.text = NetmailText("2:5020/1", "1:5020/2", {"F"});
  cases.push_back({"to another zone by INTL", zone});
  MsgFields point = Request();
  point.text = "\x01" "TOPT 7\r" + NetmailText("2:5020/1", "2:5020/2", {"F"});
  cases.push_back({"to a point of the robot's node", point});
  // Replacing the whole text also drops the INTL kludge, which leaves the header's node 9 as the
  // only destination.
  MsgFields header = Request();
  header.text = "F\r";
  header.destNode = 9;
  cases.push_back({"to another node by the header, no INTL", header});
  // The default 0x0009 becomes 0x000D: the Received bit is added and the others stay, so that bit
  // alone makes the difference.
  MsgFields received = Request();
  received.attribute |= 0x0004;
  cases.push_back({"Received", received});

  for (const Case& c : cases) {
    RobotBox box;
    box.WriteControl();
    box.Message(2, c.fields);
    std::string before = box.Mail(2);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.log;
    // A reply would take the next free number, 3.msg. The lock stays behind even after a run that
    // answers nothing.
    EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg", "quorin-robot.lock"})) << c.what;
    EXPECT_EQ(box.Mail(2), before) << c.what;
    EXPECT_EQ(CountLines(r.log, "2.msg"), 0) << c.what << "\n" << r.log;
  }
}

// The sysop's own test, written on this node, would never reach the robot by the tosser: it is
// left alone, and the log says why it had no answer.
TEST(RobotSelection, ALocalMessageToTheRobotIsLoggedAndLeftAlone) {
  RobotBox box;
  box.WriteControl();
  MsgFields local = Request();
  // This replaces the default attribute instead of adding to it, so Sent (0x0008) is gone and
  // Local (0x0100) is set.
  local.attribute = 0x0101;  // Private, Local
  box.Message(2, local);
  std::string before = box.Mail(2);
  // The first run leaves no mark on the message, so the second meets it afresh and must log the
  // same line once more.
  for (int run = 0; run < 2; ++run) {
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered: written on this "
                                "system; send it from another node"),
              1)
        << r.log;
  }
  EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Mail(2), before);
}

// What quorin-check warns of: a ";" after a robot name is part of the name.
// A name no request is written to would leave the robot deaf: it does not start, and says why.
TEST(RobotSelection, ACommentAfterARobotNameStopsTheRobotWithTheReason) {
  RobotBox box;
  box.WriteControl({"ROBOTNAME FAQ ; the robot's name"});
  box.Message(2, Request());
  std::string before = box.Mail(2);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "error: the robot's name is \"FAQ ; the robot's name\""), 1)
      << r.log;
  EXPECT_EQ(CountLines(r.log, "not started: the control file has errors"), 1) << r.log;
  // No quorin-robot.lock here, unlike after a run that finds nothing to answer: the robot stops
  // before it creates one.
  EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg"}));
  EXPECT_EQ(box.Mail(2), before);
}

TEST(RobotSelection, NamesAndAddressesThatDoMatch) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    MsgFields fields;
    // The reply bears the name as configured, not as the requester typed it: a request to "FILES
    // ROBOT" is answered from "Files Robot".
    const char* replyFrom;
  };
  std::vector<Case> cases;
  MsgFields lower = Request();
  lower.to = "faq";
  cases.push_back({"the name in another case", {}, lower, "FAQ"});
  MsgFields padded = Request();
  padded.to = "FAQ ";
  cases.push_back({"the name with a trailing blank", {}, padded, "FAQ"});
  MsgFields second = Request();
  second.to = "FILES ROBOT";
  cases.push_back({"the second ROBOTNAME", {"ROBOTNAME Faq", "ROBOTNAME Files Robot"}, second,
                   "Files Robot"});
  MsgFields noIntl = Request();
  noIntl.text = "F\r";
  cases.push_back({"the header's address, no INTL", {}, noIntl, "FAQ"});
  // Without INTL and with both zones 0, nothing in the message names a zone; the net and node must
  // be enough to match 2:5020/2.
  MsgFields zoneZero = Request();
  zoneZero.text = "F\r";
  zoneZero.destZone = 0;
  zoneZero.origZone = 0;
  cases.push_back({"a header with zones of 0", {}, zoneZero, "FAQ"});
  MsgFields headerPoint = Request();
  headerPoint.destPoint = 3;  // the header's point counts for nothing beside INTL
  cases.push_back({"INTL beside a header point", {}, headerPoint, "FAQ"});

  for (const Case& c : cases) {
    RobotBox box;
    box.WriteControl(c.settings);
    box.Message(2, c.fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.log;
    // The request is number 2, so its reply is 3.msg. The case ends here if it is absent, since
    // the checks below read it.
    ASSERT_TRUE(box.Exists("mail/3.msg")) << c.what << "\n" << r.log;
    EXPECT_EQ(ReadMsg(box.Mail(3)).from, c.replyFrom) << c.what;
    EXPECT_EQ(ReadMsg(box.Mail(2)).attribute & 0x0004, 0x0004) << c.what;
  }
}

TEST(RobotSelection, ARobotAtAPointAnswersWhatIsSentToThatPoint) {
  RobotBox box;
  box.WriteControl({}, "ADDRESS 2:5020/2.7");
  MsgFields fields = Request();
  fields.text = "\x01" "TOPT 7\r" + NetmailText("2:5020/1", "2:5020/2", {"F"});
  box.Message(2, fields);
  MsgFields node = Request();
  box.Message(3, node);  // to 2:5020/2 itself: not the robot's
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // Numbers 2 and 3 are taken by the requests, so the only reply is 4.msg; an answer to the node's
  // message would have been 5.msg.
  ASSERT_TRUE(box.Exists("mail/4.msg")) << r.log;
  EXPECT_FALSE(box.Exists("mail/5.msg"));
  Msg reply = ReadMsg(box.Mail(4));
  // INTL gives the destination first and carries no points, so the robot's own point has to travel
  // in FMPT and in the header.
  EXPECT_EQ(reply.kludges[0], "INTL 2:5020/1 2:5020/2");
  EXPECT_EQ(reply.kludges[1], "FMPT 7");
  EXPECT_EQ(reply.origPoint, 7);
}

// Sorted as text the names would run 10, 100, 50, 9. Replies are numbered from 101 in the order
// they are made, so their subjects show the order of answering: 9, 10, 50, 100.
TEST(RobotSelection, MessagesAreAnsweredInIncreasingNumberWhateverTheirNames) {
  RobotBox box;
  box.WriteControl();
  for (int n : {10, 9, 100}) {
    MsgFields fields = Request();
    fields.subject = "number " + std::to_string(n);
    // Each request has its own origin node, so a limit counted per address does not hold any of
    // them back.
    fields.text = NetmailText("2:5021/" + std::to_string(n), "2:5020/2", {"F"});
    box.Message(static_cast<uint32_t>(n), fields);
  }
  MsgFields upper = Request();
  upper.subject = "upper case";
  upper.text = NetmailText("2:5021/50", "2:5020/2", {"F"});
  box.Write("mail/50.MSG", MsgBytes(upper));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(ReadMsg(box.Mail(101)).subject, "Re: number 9");
  EXPECT_EQ(ReadMsg(box.Mail(102)).subject, "Re: number 10");
  EXPECT_EQ(ReadMsg(box.Mail(103)).subject, "Re: upper case");
  EXPECT_EQ(ReadMsg(box.Mail(104)).subject, "Re: number 100");
  // Mail() builds a lower-case ".msg" name, so this file is read by its own; the mark must land in
  // it under that name.
  EXPECT_EQ(ReadMsg(box.Read("mail/50.MSG")).attribute & 0x0004, 0x0004);
}

}  // namespace
