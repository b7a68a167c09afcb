// The reply: cleaned fields, the subject, quorin's answer made netmail text, the split into
// parts, and the whole *.msg of a part.
#include "robot/reply_part.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReplyFieldsText, NamesAndSubjectsLoseControlCharactersAndFitTheirField) {
  // Control characters, DEL included, are removed rather than replaced; the blank in the result is
  // the one that was there already. A name is then cut to 35 characters.
  EXPECT_EQ(CleanField("Ann\x01 User\r\n\x7f", kNameField), "Ann User");
  EXPECT_EQ(CleanField(std::string(100, 'a'), kNameField), std::string(35, 'a'));
  EXPECT_EQ(CleanField("K\xf6rber", kNameField), "K\xf6rber");  // other charsets pass
}

// Each "Re:" at the front is taken off, in any case and however many there are, before one is put
// back, so a long exchange does not pile them up. An empty subject still gets its "Re: ".
TEST(ReplySubjectText, OneReAndThePartNumberWithinTheField) {
  EXPECT_EQ(ReplySubject("Questions", 1, 1), "Re: Questions");
  EXPECT_EQ(ReplySubject("Re: Questions", 1, 1), "Re: Questions");
  EXPECT_EQ(ReplySubject("RE:re: Questions", 1, 1), "Re: Questions");
  EXPECT_EQ(ReplySubject("", 1, 1), "Re: ");
  EXPECT_EQ(ReplySubject("S general hours", 2, 3), "Re: S general hours (2/3)");
  EXPECT_EQ(ReplySubject("a\tb\x01", 1, 1), "Re: ab");
  // As the subject must stay below the field size, the text gives way and the number survives: "
  // (12/50)" is the last 8 characters.
  std::string longOne = ReplySubject(std::string(200, 'x'), 12, 50);
  EXPECT_EQ(longOne.size(), kSubjectField - 1);
  EXPECT_EQ(longOne.substr(longOne.size() - 8), " (12/50)");
}

TEST(ReplyText, TheRequestIsQuotedAndTheAnswerBecomesNetmailLines) {
  std::string text;
  // The pieces after 0x01 are separate literals; in "mid" and "dle" that is essential, because d
  // would otherwise be read as a hex digit. Only the 0x01 at a line's start becomes '@'; the one
  // inside "middle" stays.
  const char answer[] =
      "HOURS: When\r\n--------------------\r\nline\n\x01" "MSGID: fake\r\nnul\0here\r\nmid\x01" "dle";
  AppendAnswer(text, "S general hours", std::string_view(answer, sizeof answer - 1));
  EXPECT_EQ(text, std::string("> S general hours\rHOURS: When\r--------------------\rline\r"
                              "@MSGID: fake\rnul here\rmid\x01" "dle\r"));
  std::string unquoted;
  // An empty request leaves out the quote line altogether, not just its text.
  AppendAnswer(unquoted, "", "[A] a\r\n");
  EXPECT_EQ(unquoted, "[A] a\r");
  std::string hostile;
  AppendAnswer(hostile, std::string("S \x01x\r") + std::string(500, 'y'), "");
  // The quoted request is cleaned and cut to 160 characters: "S x" is 3 of them, so 157 of the 500
  // y remain. The CR inside the request is gone too, so the requester cannot start a new line in
  // the reply.
  EXPECT_EQ(hostile, "> S x" + std::string(160 - 3, 'y') + "\r");
}

// Puts the parts back together, so that the split tests can compare them with the text they came
// from.
std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& p : parts) all += p;
  return all;
}

TEST(ReplySplit, PartsEndAtLineEndsAndHoldNoMoreThanTheSize) {
  std::string text;
  // Each line is at most 22 bytes, well under the smallest size, so each part can end at a line
  // end. The text is 2190 bytes in all, which stays far from the limit of 50 parts.
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + " of the answer\r";
  for (size_t size : {256u, 300u, 1000u, 4096u}) {
    std::vector<std::string> parts = SplitIntoParts(text, size, 50);
    EXPECT_EQ(Joined(parts), text) << size;
    for (const std::string& p : parts) {
      EXPECT_LE(p.size(), size);
      EXPECT_EQ(p.back(), '\r');
    }
  }
  EXPECT_EQ(SplitIntoParts(text, 65536, 50).size(), 1u);
  // An empty text gives one empty part, not an empty list, so there is still something to send.
  EXPECT_EQ(SplitIntoParts("", 256, 50), std::vector<std::string>{""});
}

TEST(ReplySplit, ALineLongerThanAPartIsCut) {
  // The first line has no line end within 256 bytes and has to be cut inside. Joining must still
  // give the text back, so the cut adds no CR.
  std::string text = std::string(1000, 'x') + "\rend\r";
  std::vector<std::string> parts = SplitIntoParts(text, 256, 50);
  EXPECT_EQ(Joined(parts), text);
  for (const std::string& p : parts) EXPECT_LE(p.size(), 256u);
}

TEST(ReplySplit, APartIsNeverOneByteOverTheSizeAtItsBoundary) {
  for (size_t size : {256u, 300u, 16384u}) {
    SCOPED_TRACE(size);
    // Exactly the size fits in one part; one byte more does not, wherever its line ends.
    EXPECT_EQ(SplitIntoParts(std::string(size - 1, 'a') + "\r", size, 50).size(), 1u);
    // All four texts are one byte over the size. They differ in where the CR stands: at the very
    // end, near the start and at the end, nowhere, or only near the start.
    for (const std::string& text :
         {std::string(size, 'a') + "\r", "b\r" + std::string(size - 2, 'a') + "\r",
          std::string(size + 1, 'a'), "b\r" + std::string(size - 1, 'a')}) {
      std::vector<std::string> parts = SplitIntoParts(text, size, 50);
      EXPECT_EQ(parts.size(), 2u);
      EXPECT_EQ(Joined(parts), text);
      for (const std::string& p : parts) EXPECT_LE(p.size(), size);
    }
  }
}

TEST(ReplySplit, AtMostMaxPartsTheLastEndingWithANotice) {
  std::string text;
  // 10000 lines of 31 bytes make 310000 bytes, against room for 50 times 1024, or 51200, so the
  // text has to be cut.
  for (int i = 0; i < 10000; ++i) text += "a line of a very long document\r";
  std::vector<std::string> parts = SplitIntoParts(text, 1024, 50);
  ASSERT_EQ(parts.size(), 50u);
  // The size holds for the last part too, so the notice has to fit inside it and is not added on
  // top.
  for (const std::string& p : parts) EXPECT_LE(p.size(), 1024u);
  EXPECT_NE(parts.back().find("* The answer was cut here"), std::string::npos);
  // rfind with position 0 is a test for a prefix: the first 40000 bytes must arrive unchanged. The
  // end is not compared, since the notice takes room there.
  EXPECT_EQ(Joined(parts).rfind(text.substr(0, 40000), 0), 0u);
  // Exactly 50 full parts need no notice.
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += std::string(255, 'z') + "\r";
  // 50 lines of 256 bytes fill the 50 parts to the last byte. The notice depends on text being
  // left over, not on the number of parts reached.
  std::vector<std::string> exact = SplitIntoParts(fifty, 256, 50);
  EXPECT_EQ(exact.size(), 50u);
  EXPECT_EQ(Joined(exact), fifty);
}

TEST(ReplyDate, TwoBlanksBetweenDateAndTime) {
  // The day is padded with a zero and the year cut to two digits, so 2000 becomes 00.
  EXPECT_EQ(FormatDateTime(2026, 12, 22, 7, 17, 6), "22 Dec 26  07:17:06");
  EXPECT_EQ(FormatDateTime(2000, 1, 5, 23, 0, 59), "05 Jan 00  23:00:59");
}

// A request from a point to a robot without point, domain or charset. Each call returns a fresh
// copy, so a test can change fields without touching the others. The name carries a control
// character on purpose, to show that the header gets it cleaned.
ReplyFields Fields() {
  ReplyFields f;
  f.robotName = "FAQ";
  f.robotAddress = {2, 5020, 2, 0};
  f.requesterName = "Pat\x01 Point";
  f.requesterAddress = {2, 5020, 1, 5};
  f.subject = "From a point";
  f.dateTime = "22 Dec 26  07:17:06";
  f.requestNumber = 4;
  f.requestMsgid = "2:5020/1.5 2a23f200";
  // The strings are joined by the compiler, so QUORIN_VERSION has to be a string literal.
  f.pid = "quorin-robot " QUORIN_VERSION;
  return f;
}

TEST(ReplyMessageBytes, HeaderAndKludgesAddressTheRequester) {
  std::string bytes = FormatReplyMessage(Fields(), "> F\r[A] a\r", 1, 1, 0x1234abcd);
  // The bytes are read back with ParseHeader and MessageText, so this checks that writer and
  // reader agree, not the offsets themselves.
  HeaderResult h = ParseHeader(bytes);
  ASSERT_EQ(h.flaw, nullptr);
  EXPECT_EQ(h.header.fromUserName, "FAQ");
  EXPECT_EQ(h.header.toUserName, "Pat Point");
  EXPECT_EQ(h.header.subject, "Re: From a point");
  EXPECT_EQ(h.header.dateTime, "22 Dec 26  07:17:06");
  EXPECT_EQ(h.header.attribute, kPrivate | kLocal);
  EXPECT_EQ(h.header.replyTo, 4);
  EXPECT_EQ(h.header.origNet, 5020);
  EXPECT_EQ(h.header.origNode, 2);
  EXPECT_EQ(h.header.destNode, 1);
  EXPECT_EQ(h.header.destPoint, 5);
  TextResult t = MessageText(bytes, true);
  ASSERT_EQ(t.flaw, nullptr);
  // INTL holds the destination first and neither address's point; the requester's point 5 travels
  // in TOPT. The robot has point 0, so there is no FMPT line.
  EXPECT_EQ(t.text, "\x01" "INTL 2:5020/1 2:5020/2\r\x01" "TOPT 5\r"
                    "\x01" "MSGID: 2:5020/2 1234abcd\r\x01" "REPLY: 2:5020/1.5 2a23f200\r"
                    "\x01" "PID: quorin-robot " QUORIN_VERSION "\r> F\r[A] a\r");
  EXPECT_EQ(bytes.back(), '\0');
  // Header, text and one closing NUL account for all the bytes, so nothing stands between or after
  // them.
  EXPECT_EQ(bytes.size(), kHeaderSize + t.text.size() + 1);
}

TEST(ReplyMessageBytes, OptionalKludgesFollowTheSettingsAndTheRequest) {
  ReplyFields f = Fields();
  // The reverse of the case above: the robot now has a point and the requester has none, so FMPT
  // appears and TOPT goes. Without a request MSGID the REPLY line is left out.
  f.robotAddress = {2, 5020, 2, 3};
  f.robotDomain = "fidonet";
  f.requesterAddress = {1, 1, 1, 0};
  f.requestMsgid.clear();
  f.charset = "CP437 2";
  std::string bytes = FormatReplyMessage(f, "x\r", 2, 3, 7);
  TextResult t = MessageText(bytes, true);
  EXPECT_EQ(t.text, "\x01" "INTL 1:1/1 2:5020/2\r\x01" "FMPT 3\r"
                    "\x01" "MSGID: 2:5020/2.3@fidonet 00000007\r"
                    "\x01" "PID: quorin-robot " QUORIN_VERSION "\r\x01" "CHRS: CP437 2\rx\r");
  EXPECT_EQ(ParseHeader(bytes).header.subject, "Re: From a point (2/3)");
  Kludges k = ReadKludges(t.text);
  EXPECT_EQ(OriginOf(ParseHeader(bytes).header, k, 2), (FtnAddress{2, 5020, 2, 3}));
  // Zone 1 comes back although 2 is passed as the last argument, so the zone was taken from INTL.
  EXPECT_EQ(DestinationOf(ParseHeader(bytes).header, k, 2), (FtnAddress{1, 1, 1, 0}));
}

}  // namespace
