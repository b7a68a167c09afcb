// Hostile netmail against copies of the real quorin-robot: kludges made to be copied into mail
// the node sends, forged origins, words no system can hand on, floods and echo services. Each
// case says what the robot sends back and how much, against the bounds it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Lines = std::vector<std::string>;

// The reply files the robot wrote: every *.msg from `first` on, as bytes.
std::vector<std::string> RepliesFrom(const RobotBox& box, uint32_t first) {
  std::vector<std::string> replies;
  for (uint32_t n = first; box.Exists("mail/" + std::to_string(n) + ".msg"); ++n) {
    replies.push_back(box.Mail(n));
  }
  return replies;
}

size_t Bytes(const std::vector<std::string>& files) {
  size_t total = 0;
  for (const std::string& f : files) total += f.size();
  return total;
}

// The text of a message (kludges and body) as REPLYSIZE counts it.
size_t TextSize(const std::string& file) { return ReadMsg(file).text.size(); }

std::string KludgeOf(const Msg& m, const std::string& key) {
  for (const std::string& k : m.kludges) {
    if (k.rfind(key, 0) == 0) return k;
  }
  return "";
}

TEST(RobotHostileNetmail, OnlyAWellFormedCharsetIsCopiedAndNoKludgeGetsIn) {
  const struct {
    const char* what;
    std::string chrs;
    const char* kept;  // the reply's CHRS kludge, "" for none
  } cases[] = {
      {"the usual form", "CP437 2", "CHRS: CP437 2"},
      {"a name with - and a digit", "UTF-8 4", "CHRS: UTF-8 4"},
      {"a kludge hidden after ^A", "CP437 2\x01" "FLAGS DIR KFS", ""},
      {"C1 bytes", "CP437\x85\x9b 2", ""},
      {"a third word", "CP437 2 extra", ""},
      {"no level", "CP437", ""},
      {"a level of two digits", "CP437 22", ""},
      {"a name of 17 characters", std::string(17, 'C') + " 2", ""},
      {"a line of 100 KiB", std::string(100 * 1024, 'C') + " 2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RobotBox box;
    box.WriteControl();
    MsgFields fields;
    fields.text = "\x01" "CHRS: " + c.chrs + "\r" + NetmailText("2:5020/1", "2:5020/2", {"F"});
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    std::vector<std::string> replies = RepliesFrom(box, 3);
    ASSERT_EQ(replies.size(), 1u) << r.log;
    Msg reply = ReadMsg(replies[0]);
    EXPECT_EQ(KludgeOf(reply, "CHRS:"), c.kept);
    EXPECT_EQ(KludgeOf(reply, "FLAGS"), "");
    // Nothing of the request's line but a well-formed value: the reply stays small.
    EXPECT_LE(TextSize(replies[0]), 16384u);
  }
}

TEST(RobotHostileNetmail, EveryKludgeCountsAgainstTheReplySize) {
  RobotBox box;
  box.WriteControl({"REPLYSIZE 512", "REPLYPARTS 50", "CHARSET CP437 2"});
  std::string big;
  for (int i = 0; i < 200; ++i) big += "line " + std::to_string(i) + " of a long document\r\n";
  box.Write("docs/hours.txt", big);
  MsgFields fields;
  // A long MSGID comes back as the REPLY kludge of every part.
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"},
                            "2:5020/1@" + std::string(100, 'd') + " 12345678");
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  std::vector<std::string> replies = RepliesFrom(box, 3);
  ASSERT_GT(replies.size(), 5u) << r.log;
  for (const std::string& reply : replies) EXPECT_LE(TextSize(reply), 512u);
}

TEST(RobotHostileNetmail, AnIntlThatDisagreesWithTheHeaderIsLoggedAndTheReplyGoesWhereItSays) {
  const struct {
    const char* what;
    std::string intl;  // the kludge's value: destination, origin
    bool logged;
    const char* says;
  } cases[] = {
      {"agrees", "2:5020/2 2:5020/1", false, ""},
      {"another zone, same net/node", "2:5020/2 1:5020/1", false, ""},
      {"a forged origin", "2:5020/2 1:1/1", true,
       "its INTL kludge (1:1/1 to 2:5020/2) disagrees with its header, which says from 5020/1; "
       "a reply goes where INTL says"},
      {"a header sent elsewhere", "2:5020/2 2:5020/1", true,
       "its INTL kludge (2:5020/1 to 2:5020/2) disagrees with its header, which says to 5020/9; "
       "a reply goes where INTL says"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RobotBox box;
    box.WriteControl();
    MsgFields fields;
    if (std::string(c.what) == "a header sent elsewhere") fields.destNode = 9;
    fields.text = "\x01" "INTL " + c.intl + "\r" + "\x01" "MSGID: 2:5020/1 2a23f200\rF\r";
    box.Message(2, fields);
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "disagrees with its header"), c.logged ? 1 : 0) << r.log;
    if (c.logged) {
      EXPECT_EQ(CountLines(r.log, c.says), 1) << r.log;
    }
    Msg reply = ReadMsg(box.Mail(3));
    std::string origin = c.intl.substr(c.intl.find(' ') + 1);
    EXPECT_EQ(KludgeOf(reply, "INTL"), "INTL " + origin + " 2:5020/2");
  }
}

TEST(RobotHostileNetmail, AWordLongerThanTheSystemTakesIsCutAndAnswered) {
  RobotBox box;
  box.WriteControl();
  // Longer than any one argument Linux hands on (128 KiB).
  std::string word(200 * 1024, 'w');
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"S " + word + " " + word, "F"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2)) << r.log;
  Msg reply = ReadMsg(box.Mail(3));
  ASSERT_GE(reply.body.size(), 2u);
  // The quote keeps 160 characters of the line; quorin was started and answered (how much of
  // the list's name it keeps is its profile's rule).
  EXPECT_EQ(reply.body[0], "> S " + std::string(160 - 2, 'w'));
  EXPECT_EQ(reply.body[1].rfind("FAQ List [WWWW", 0), 0u) << reply.body[1];
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: 2 requests, reply 3.msg"), 1) << r.log;
}

TEST(RobotHostileNetmail, TheQuoteShowsControlCharactersAsTheBlanksTheAnswerReadsThemAs) {
  RobotBox box;
  box.WriteControl();
  MsgFields fields;
  fields.text = NetmailText("2:5020/1", "2:5020/2", {"\tL\tgeneral", "S\x0b" "general\x7f hours"});
  box.Message(2, fields);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Lines body = ReadMsg(box.Mail(3)).body;
  EXPECT_NE(std::find(body.begin(), body.end(), "> L general"), body.end()) << r.log;
  EXPECT_NE(std::find(body.begin(), body.end(), "> S general hours"), body.end()) << r.log;
}

// One netmail of 1 MiB (a CHRS line that fills it, request lines, a large document): what comes
// back is bounded by REPLYPARTS and REPLYSIZE, whatever the request holds.
TEST(RobotHostileNetmail, AOneMebibyteRequestGetsNoMoreThanTheBoundBack) {
  RobotBox box;
  box.WriteControl();
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + " of a long document\r\n";
  box.Write("docs/hours.txt", big);
  std::string text = "\x01" "CHRS: CP437 2 " + std::string(700 * 1024, 'x') + "\r" +
                     NetmailText("2:5020/1", "2:5020/2", {});
  while (text.size() < 1024 * 1024 - 64) text += "S general hours\r";
  MsgFields fields;
  fields.text = text;
  box.Message(2, fields);
  size_t request = box.Mail(2).size();
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  std::vector<std::string> replies = RepliesFrom(box, 3);
  size_t bound = 10 * (16384 + 190 + 1);  // REPLYPARTS of REPLYSIZE, each with its header
  EXPECT_LE(replies.size(), 10u);
  EXPECT_LE(Bytes(replies), bound);
  EXPECT_LT(Bytes(replies), request);
  std::printf("figure: request %zu bytes, %zu replies of %zu bytes, %.3f reply bytes per request "
              "byte (bound %zu bytes)\n",
              request, replies.size(), Bytes(replies),
              static_cast<double>(Bytes(replies)) / static_cast<double>(request), bound);
  EXPECT_EQ(CountLines(r.log, "its answer is cut to"), 0) << r.log;  // cut by the parts, not a limit
}

// 200 netmails, each from another forged origin: one run writes RUNLIMIT replies, the rest
// wait for later runs, unanswered and unmarked.
TEST(RobotHostileNetmail, TwoHundredForgedOriginsGetNoMoreThanTheRunLimitInARun) {
  RobotBox box;
  box.WriteControl({"RUNLIMIT 50"});
  size_t requestBytes = 0;
  for (int i = 0; i < 200; ++i) {
    MsgFields fields;
    std::string origin = "1:" + std::to_string(100 + i) + "/" + std::to_string(i + 1);
    fields.text = NetmailText(origin, "2:5020/2", {"L general"});
    box.Message(static_cast<uint32_t>(i + 2), fields);
    requestBytes += box.Mail(static_cast<uint32_t>(i + 2)).size();
  }
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  std::vector<std::string> replies = RepliesFrom(box, 202);
  EXPECT_EQ(replies.size(), 50u) << r.log;
  EXPECT_EQ(CountLines(r.log, "waits for the next run: this run wrote 50 replies, the most "
                              "RUNLIMIT lets one run write"),
            150)
      << r.log;
  int marked = 0;
  for (uint32_t n = 2; n < 202; ++n) marked += MarkedReceived(box, n) ? 1 : 0;
  EXPECT_EQ(marked, 50);
  std::printf("figure: 200 forged origins, %zu replies in one run (RUNLIMIT 50), %.3f reply "
              "bytes per request byte\n",
              replies.size(),
              static_cast<double>(Bytes(replies)) / static_cast<double>(requestBytes));
  // The next run takes the next 50.
  RobotResult next = box.Run();
  EXPECT_EQ(RepliesFrom(box, 202).size(), 100u) << next.log;
}

// One origin that asks again and again, run after run: DAYLIMIT reply messages in a day, kept
// in the lock file's record across runs; then its requests are marked, not answered.
TEST(RobotHostileNetmail, AnOriginGetsNoMoreThanTheDayLimitAcrossRuns) {
  RobotBox box;
  box.WriteControl({"DAYLIMIT 4", "REPLYSIZE 256", "REPLYPARTS 3"});
  uint32_t next = 2;
  for (int run = 0; run < 3; ++run) {
    for (int i = 0; i < 2; ++i) {
      box.Message(next++, RequestFrom(1, "L general " + std::to_string(run * 2 + i)));
    }
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    next = 2;
    while (box.Exists("mail/" + std::to_string(next) + ".msg")) ++next;
  }
  size_t sent = 0;
  for (const std::string& name : box.MailNames()) {
    if (name == "quorin-robot.lock") continue;
    Msg m = ReadMsg(box.Read("mail/" + name));
    if (m.from == "FAQ") ++sent;
  }
  EXPECT_EQ(sent, 4u);
  // Another origin is not concerned.
  box.Message(next, RequestFrom(7, "L general"));
  RobotResult other = box.Run();
  EXPECT_EQ(CountLines(other.log, "Ann User at 2:5020/7: 1 request"), 1) << other.log;
}

TEST(RobotHostileNetmail, TheDayLimitCutsALongAnswerAndSaysSo) {
  RobotBox box;
  box.WriteControl({"DAYLIMIT 2", "REPLYSIZE 256", "REPLYPARTS 10"});
  std::string big;
  for (int i = 0; i < 100; ++i) big += "line " + std::to_string(i) + " of a long document\r\n";
  box.Write("docs/hours.txt", big);
  box.Message(2, RequestFrom(1, "S general hours"));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(RepliesFrom(box, 3).size(), 2u) << r.log;
  EXPECT_EQ(CountLines(r.log, "its answer is cut to 2 replies (of "), 1) << r.log;
  EXPECT_EQ(ReadMsg(box.Mail(4)).body.back(),
            "* The answer was cut here: it is too long for netmail.");
}

// An echo service sends every netmail back to its writer, unquoted and without REPLY. The
// answer it sends back asks nothing again: the help text has no request line, and a document's
// lines that look like requests are an echo of an answer this address got.
TEST(RobotHostileNetmail, AnEchoServiceThatSendsTheAnswersBackGetsNoAnswerToThem) {
  RobotBox box;
  box.WriteControl();
  box.Write("docs/hours.txt", "S general rules\r\nF\r\nL general\r\n");
  MsgFields asks = RequestFrom(1, "S general hours");
  box.Message(2, asks);
  MsgFields hello = RequestFrom(1, "Hello");
  hello.subject = "Hello";
  box.Message(3, hello);
  RobotResult first = box.Run();
  EXPECT_EQ(first.exitCode, 0) << first.log;
  std::vector<std::string> replies = RepliesFrom(box, 4);
  ASSERT_EQ(replies.size(), 2u) << first.log;
  // The echoes: each reply's text sent back as a new message from the service's address.
  uint32_t n = 6;
  for (const std::string& reply : replies) {
    Msg m = ReadMsg(reply);
    MsgFields echo;
    echo.from = "Echo Service";
    echo.subject = m.subject;
    std::string text;
    for (const std::string& line : m.body) text += line + "\r";
    echo.text = NetmailText("2:5020/1", "2:5020/2", {}) + text;
    box.Message(n++, echo);
  }
  int rounds = 0;
  for (; rounds < 4; ++rounds) {
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    if (RepliesFrom(box, n).empty()) break;
  }
  EXPECT_EQ(rounds, 0);
  EXPECT_TRUE(MarkedReceived(box, 6));
  EXPECT_TRUE(MarkedReceived(box, 7));
  std::printf("figure: echo service, answers to its echoes over 4 runs: %zu\n",
              RepliesFrom(box, n).size());
  // The same request asked again is no echo: it is answered.
  box.Message(n, RequestFrom(1, "S general hours"));
  RobotResult again = box.Run();
  EXPECT_EQ(CountLines(again.log, "Ann User at 2:5020/1: 1 request, reply"), 1) << again.log;
}

// A request that fails the same way in three runs, while others are answered, is marked and
// logged in the fourth, not tried for ever; one that fails when nothing is answered (quorin's
// fault, or the system's) is never marked.
TEST(RobotHostileNetmail, ARequestThatFailsRunAfterRunIsMarkedAndReported) {
  RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
  box.WriteControl();
  box.Message(2, RequestFrom(1, "S general hours"));
  // The first quorin of each run cannot be started (as a word too long once made it).
  box.SetEnv("QUORIN_COMPANION_FAULT", "spawn:1:ENOMEM");
  for (int run = 0; run < 3; ++run) {
    box.Message(static_cast<uint32_t>(100 + run), RequestFrom(10 + run, "F"));
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: not answered, tried again next run"),
              1)
        << r.log;
    EXPECT_FALSE(MarkedReceived(box, 2));
  }
  box.SetEnv("QUORIN_COMPANION_FAULT", "");
  RobotResult fourth = box.Run();
  EXPECT_EQ(fourth.exitCode, 1) << fourth.log;
  EXPECT_EQ(CountLines(fourth.log, "2.msg: Ann User at 2:5020/1: not answered, marked Received: "
                                   "it failed the same way in 3 runs in a row"),
            1)
      << fourth.log;
  EXPECT_TRUE(MarkedReceived(box, 2));
  RobotResult fifth = box.Run();
  EXPECT_EQ(fifth.exitCode, 0) << fifth.log;

  // Alone, it fails for ever the same way but stays for a later run.
  RobotBox alone(QUORIN_ROBOT_FAULTY_BINARY);
  alone.WriteControl();
  alone.Message(2, RequestFrom(1, "S general hours"));
  alone.SetEnv("QUORIN_COMPANION_FAULT", "spawn:1:ENOMEM");
  for (int run = 0; run < 5; ++run) EXPECT_EQ(alone.Run().exitCode, 1);
  EXPECT_FALSE(MarkedReceived(alone, 2));
}

TEST(RobotHostileNetmail, AFileShorterThanAHeaderIsLoggedOnceNotOnEveryRun) {
  RobotBox box;
  box.WriteControl();
  box.Write("mail/5.msg", "");
  box.Write("mail/6.msg", std::string(100, 'x'));
  const std::string line = ": skipped: shorter than a message header";
  RobotResult first = box.Run();
  EXPECT_EQ(first.exitCode, 0) << first.log;
  EXPECT_EQ(CountLines(first.log, "5.msg" + line), 1) << first.log;
  EXPECT_EQ(CountLines(first.log, "6.msg" + line), 1) << first.log;
  RobotResult second = box.Run();
  EXPECT_EQ(CountLines(second.log, line), 0) << second.log;
  EXPECT_EQ(CountLines(second.log, "2 skipped"), 1) << second.log;
  // Gone and back: a new loss, logged again.
  std::remove(box.Path("mail/5.msg").c_str());
  box.Run();
  box.Write("mail/5.msg", "");
  RobotResult fourth = box.Run();
  EXPECT_EQ(CountLines(fourth.log, "5.msg" + line), 1) << fourth.log;
  EXPECT_EQ(CountLines(fourth.log, "6.msg" + line), 0) << fourth.log;
}

}  // namespace
