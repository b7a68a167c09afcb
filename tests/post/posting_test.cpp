// quorin-post end to end: the packet's bytes against quorin's own answers, parts split at line
// ends, what is due by the state, --plan, and what is no posting.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/post/post_harness.h"

namespace {

// In the order of TodayWeekDay, whose result is the index.
const char* const kWeekDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

// quorin's answer as a message's lines: CR LF ends become CR.
std::string AsLines(const std::string& answer) {
  std::string lines;
  for (size_t i = 0; i < answer.size(); ++i) {
    // Only a CR directly before an LF is dropped, and the LF then becomes the CR: "a\r\nb\n" gives
    // "a\rb\r". A CR on its own is kept.
    if (answer[i] == '\r' && i + 1 < answer.size() && answer[i + 1] == '\n') continue;
    lines += answer[i] == '\n' ? '\r' : answer[i];
  }
  return lines;
}

// quorin itself is asked the same questions directly, and its answers are compared with the
// message bodies, so the expected text is not written out here. --now makes both lines due
// whatever their day, and the area tags come out in capitals.
TEST(PostPackets, TheCatalogueAndAThreePartDocumentAreQuorinsAnswersInOnePacket) {
  PostBox box;
  box.WriteControl({"POSTSIZE 1024", "ROBOTNAME Echo Keeper", "CHARSET CP437 2",
                    "POST fido.rules 1 S general rules", "POST Rules mon F"});
  PostResult run = box.Run({"--now"});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  std::vector<std::string> packets = box.Packets();
  ASSERT_EQ(packets.size(), 1u) << run.log;
  // The list is compared whole, so a temporary file left in out/ fails the test too. The packet
  // stands first because OutNames is sorted and its name comes before "quorin-post".
  EXPECT_EQ(box.OutNames(), (std::vector<std::string>{packets[0], "quorin-post.lock",
                                                       "quorin-post.state"}));
  PacketRead packet = ReadPacket(box.Read("out/" + packets[0]));
  ASSERT_TRUE(packet.whole);
  EXPECT_EQ(Field16(packet.header, 0), 2);      // from 2:5020/2
  EXPECT_EQ(Field16(packet.header, 20), 5020);
  EXPECT_EQ(Field16(packet.header, 18), 2);     // type 2
  EXPECT_EQ(Field16(packet.header, 44), 1);     // 2+
  EXPECT_EQ(Field16(packet.header, 46), 2);     // zone
  ASSERT_EQ(packet.messages.size(), 4u);

  std::string rules = AsLines(box.QuorinAnswer({"S", "-S", "general", "-C", "rules"}));
  std::string joined;
  std::set<std::string> msgids;
  // Messages follow the order of the POST lines: three parts of the rules, then the catalogue at
  // index 3.
  for (size_t i = 0; i < 3; ++i) {
    const PostedMessage& m = packet.messages[i];
    EXPECT_EQ(m.area, "FIDO.RULES");
    EXPECT_EQ(m.from, "Echo Keeper");
    EXPECT_EQ(m.to, "All");
    EXPECT_EQ(m.subject, "RULES: Rules of this echo (" + std::to_string(i + 1) + "/3)");
    EXPECT_LE(m.body.size(), 1024u);
    ASSERT_FALSE(m.body.empty());
    EXPECT_EQ(m.body.back(), '\r');  // split at a line end
    joined += m.body;
    msgids.insert(m.msgid);
    EXPECT_EQ(m.msgid.substr(0, 9), "2:5020/2 ");
    EXPECT_NE(m.text.find("\r\x01PID: quorin-post "), std::string::npos);
    // The literal is in two pieces because C is a hex digit: written as one, the escape would be
    // read as \x01C.
    EXPECT_NE(m.text.find("\r\x01" "CHRS: CP437 2\r"), std::string::npos);
    EXPECT_NE(m.text.find("\r--- quorin-post "), std::string::npos);
    // Checked in text, since body stops at the tear line. No ORIGIN is set in this control file,
    // and the title of the list [general] stands in its place.
    EXPECT_TRUE(m.text.ends_with("\r * Origin: General questions (2:5020/2)\r")) << m.text;
  }
  // Equal only if no line was lost, repeated or cut at a seam: ReadText ends each body line with a
  // CR, so a line split between two parts would show one CR too many.
  EXPECT_EQ(joined, rules);
  const PostedMessage& catalogue = packet.messages[3];
  EXPECT_EQ(catalogue.area, "RULES");
  EXPECT_EQ(catalogue.subject, "Catalogue");
  EXPECT_EQ(catalogue.body, AsLines(box.QuorinAnswer({"F"})));
  msgids.insert(catalogue.msgid);
  // Four different values in the set: each part has a MSGID of its own, not one for the posting.
  EXPECT_EQ(msgids.size(), 4u);
  EXPECT_EQ(CountLines(run.log, "FIDO.RULES S GENERAL RULES: 3 messages in " + packets[0]), 1)
      << run.log;
  EXPECT_EQ(CountLines(run.log, "2 POST lines, 2 postings written into " + packets[0]), 1);
}

// --now posts again what an earlier run has posted, so three runs leave three messages with the
// same content, and only the MSGID can tell them apart.
TEST(PostPackets, MsgidSerialsAreNeverUsedTwiceAndOriginIsTheOperators) {
  PostBox box;
  box.WriteControl({"ORIGIN Harbour Light, the rules' home", "POST a 1 L mail"});
  std::set<std::string> msgids;
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(box.Run({"--now"}).exitCode, 0);
  }
  std::vector<PostedMessage> all = box.AllMessages();
  ASSERT_EQ(all.size(), 3u);
  for (const PostedMessage& m : all) {
    msgids.insert(m.msgid);
    EXPECT_EQ(m.subject, "[MAIL] Netmail and echomail");
    EXPECT_TRUE(m.text.ends_with(" * Origin: Harbour Light, the rules' home (2:5020/2)\r"));
  }
  EXPECT_EQ(msgids.size(), 3u);
}

TEST(PostSchedule, DueOnItsDayOnceAndLateAfterAMissedDayByTheState) {
  std::string today = TodayText();
  std::string day = kWeekDays[TodayWeekDay()];
  PostBox box;
  // Both lines fall due today. The state names a posting by area and request without the day, as
  // in "LATER F", so the record written below belongs to the second line and only TODAY is left to
  // post.
  box.WriteControl({"POST today " + day + " F", "POST later " + day + " F"});
  // The state says "later" was posted today already.
  box.Write("out/quorin-post.state",
            "quorin-post state 1\nserial\t00000010\nposted\t" + today + "\t00000001.pkt\tLATER F\n");
  // All three runs come before the date is looked at again, and nothing is checked until then: if
  // midnight passed between them, their results would belong to different days.
  PostResult first = box.Run();
  PostResult second = box.Run();
  PostResult plan = box.Run({"--plan"});
  if (TodayText() != today) GTEST_SKIP() << "the day changed during the test";
  ASSERT_EQ(first.exitCode, 0) << first.log;
  ASSERT_EQ(box.Packets().size(), 1u);
  std::string packet = box.Packets()[0];
  std::vector<PostedMessage> all = box.AllMessages();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].area, "TODAY");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(CountLines(second.log, "2 POST lines, 0 postings written"), 1) << second.log;
  EXPECT_EQ(box.Packets().size(), 1u);
  EXPECT_EQ(plan.exitCode, 0);
  EXPECT_NE(plan.output.find("TODAY " + day + " F: last posted " + today + " in " + packet +
                             ", due "),
            std::string::npos)
      << plan.output;
  EXPECT_NE(plan.output.find("LATER " + day + " F: last posted " + today + " in 00000001.pkt"),
            std::string::npos);
  // Both are posted for today, so the next due day of each lies ahead.
  EXPECT_EQ(plan.output.find("due today"), std::string::npos) << plan.output;

  // Last posted long before its last day came (the node was down on that day): posted now.
  std::string state = box.Read("out/quorin-post.state");
  // Date and packet name are searched for together, because the record of TODAY now carries the
  // same date; only LATER's names 00000001.pkt. The match starts at the date, which is then
  // replaced by one of the same length.
  size_t at = state.find(today + "\t00000001.pkt");
  ASSERT_NE(at, std::string::npos) << state;
  state.replace(at, today.size(), "2000-01-03");
  box.Write("out/quorin-post.state", state);
  // Every weekday has come round many times since that date, so the line is overdue on whatever
  // day the test runs.
  EXPECT_NE(box.Run({"--plan"}).output.find("LATER " + day + " F: last posted 2000-01-03 in "
                                            "00000001.pkt, due today"),
            std::string::npos);
  PostResult late = box.Run();
  ASSERT_EQ(late.exitCode, 0) << late.log;
  ASSERT_EQ(box.Packets().size(), 2u);
  all = box.AllMessages();
  ASSERT_EQ(all.size(), 2u);
  // AllMessages goes by packet name, so index 1 is the new message as long as the later packet's
  // name sorts after the first one's.
  EXPECT_EQ(all[1].area, "LATER");
  // The late posting was recorded with today's date, so one missed day leads to one posting and
  // not to another at each run.
  EXPECT_EQ(CountLines(box.Run().log, "0 postings written"), 1);
}

// The area is part of a posting's name in the state, so changing a to b leaves "A F" without a
// line in the control file. The run that posts B writes a state without it.
TEST(PostSchedule, AnEditedLineIsANewPostingAndARemovedOneIsForgotten) {
  PostBox box;
  box.WriteControl({"POST a 1 F"});
  ASSERT_EQ(box.Run({"--now"}).exitCode, 0);
  box.WriteControl({"POST b 1 F"});
  PostResult plan = box.Run({"--plan"});
  EXPECT_NE(plan.output.find("B 1 F: never posted"), std::string::npos) << plan.output;
  ASSERT_EQ(box.Run({"--now"}).exitCode, 0);
  std::string state = box.Read("out/quorin-post.state");
  // The tab and the line end around the name make it match the whole last field of a record.
  EXPECT_EQ(state.find("\tA F\n"), std::string::npos) << state;
  EXPECT_NE(state.find("\tB F\n"), std::string::npos) << state;
}

// Three of the four lines cannot be answered: a and c name a list that does not exist, b a missing
// topic. Only e is posted, and the exit code is 1 all the same.
TEST(PostBadAnswers, NotFoundOrAFailedQuorinIsSkippedAndTheRestPosted) {
  PostBox box;
  box.WriteControl({"POST a 1 L nolist", "POST b 1 S general notopic", "POST c 1 S nolist x",
                    "POST e 1 S general hours"});
  PostResult run = box.Run({"--now"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(CountLines(run.log, "is not posted: quorin answers that the list is not found"), 2)
      << run.log;
  EXPECT_EQ(CountLines(run.log, "B S GENERAL NOTOPIC (control file line 4) is not posted: "
                                "quorin answers that the topic is not found"), 1) << run.log;
  std::vector<PostedMessage> all = box.AllMessages();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].area, "E");
  EXPECT_EQ(CountLines(run.log, "4 POST lines, 1 posting written into"), 1);
  EXPECT_EQ(CountLines(run.log, "3 failures"), 1);

  // A quorin that cannot answer at all.
  box.Write("broken", "#!/bin/sh\nexit 1\n");
  // It has to be executable: a program that cannot be started would not give the exit code 1
  // expected below.
  chmod(box.Path("broken").c_str(), 0755);
  // The control file beside a quorin bears that program's name, so this one needs a copy under its
  // own.
  box.Write("broken.Ctl", box.Read("quorin.Ctl"));
  PostResult broken = box.Run({"--now", "--quorin", box.Path("broken")});
  EXPECT_EQ(broken.exitCode, 1);
  // All four this time: --now tries e again although it was posted by the run before. The one
  // message counted afterwards is that earlier one.
  EXPECT_EQ(CountLines(broken.log, "is not posted: quorin ended with exit code 1"), 4)
      << broken.log;
  EXPECT_EQ(box.AllMessages().size(), 1u);
}

// Exit code 2 stands for a control file that cannot be used, where 1 means that single postings
// failed. Nothing is posted in either part of this test.
TEST(PostControlFile, AWrongSettingOrNoPostPathStopsTheRunWithExitCode2) {
  struct Case {
    std::vector<std::string> settings;
    const char* said;
  } cases[] = {
      {{"POST a 29 F"}, "POST's day must be 1 to 28"},
      {{"POST a/b 1 F"}, "POST's area tag must be one word"},
      {{"POST a 1 S general"}, "POST ... S takes a list name and a topic"},
      {{"POSTSIZE 100"}, "POSTSIZE must be a number from 1024 to 65536"},
      {{"ORIGIN " + std::string(51, 'o')}, "ORIGIN is longer than"},
      {{"POSTPATH out/"}, "POSTPATH must be a full path"},
  };
  for (const Case& c : cases) {
    PostBox box;
    // The wrong setting follows a valid ADDRESS and POSTPATH, so it alone can stop the run; the
    // last case adds a second POSTPATH that is not a full path.
    box.WriteControl(c.settings);
    PostResult run = box.Run({"--now"});
    EXPECT_EQ(run.exitCode, 2) << c.said;
    EXPECT_EQ(CountLines(run.log, c.said), 1) << run.log;
    EXPECT_TRUE(box.Packets().empty());
  }
  PostBox box;
  box.Write("docs/x", "a document\r\n");
  box.Write("quorin.Ctl", "ADDRESS 2:5020/2\r\nMAILPATH " + box.folder() + "/mail/\r\nBASEPATH " +
                              box.folder() + "/docs/\r\n[a] b\r\nPOST x 1 F\r\n");
  PostResult run = box.Run({"--now"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(CountLines(run.log, "has no POSTPATH line"), 1) << run.log;
  EXPECT_EQ(CountLines(run.log, "line 5: a quorin-post setting after the settings end is part "
                                "of the catalogue"), 1) << run.log;
}

TEST(PostCommandLine, UsageVersionAndWrongArguments) {
  PostBox box;
  box.WriteControl({});
  PostResult help = box.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means that the output
  // begins with this text.
  EXPECT_EQ(help.output.rfind("Usage: quorin-post [--quorin PATH] [--plan] [--now]", 0), 0u);
  PostResult version = box.Run({"--version"});
  // The literals are joined at compile time, so QUORIN_VERSION has to be a string literal itself.
  EXPECT_EQ(version.output, "quorin-post " QUORIN_VERSION "\n");
  // An unknown option, a plain argument, two options that exclude each other, and --quorin without
  // its path. The first element spells out its type because the loop's element type is deduced
  // from it.
  for (std::vector<std::string> wrong :
       {std::vector<std::string>{"--later"}, {"file"}, {"--plan", "--now"}, {"--quorin"}}) {
    PostResult run = box.Run(wrong);
    EXPECT_EQ(run.exitCode, 2) << wrong[0];
    EXPECT_EQ(CountLines(run.log, "Usage: quorin-post"), 1) << run.log;
  }
  PostResult plan = box.Run({"--plan"});
  EXPECT_EQ(plan.output, "no POST lines\n");
  EXPECT_TRUE(box.OutNames().empty());  // a plan writes nothing
}

}  // namespace
