// The stored message: header fields at their offsets both ways, the text and its NUL, lines,
// kludges and the addresses they give.
#include "robot/stored_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The shared header of these tests. Words such as 0x0102 have two different bytes, so a swapped
// byte order shows, and the date's 19 characters leave one byte of its 20 for the NUL. The offset
// table and the address tests repeat these values, so a change here must be made there too.
MessageHeader EveryField() {
  MessageHeader h;
  h.fromUserName = "Ann User";
  h.toUserName = "FAQ";
  h.subject = "Questions";
  h.dateTime = "22 Dec 26  07:17:06";
  h.timesRead = 0x0102;
  h.destNode = 2;
  h.origNode = 1;
  h.cost = 0x0304;
  h.origNet = 5020;
  h.destNet = 5021;
  h.destZone = 2;
  h.origZone = 3;
  h.destPoint = 7;
  h.origPoint = 65535;
  h.replyTo = 0x0506;
  h.attribute = kPrivate | kSent;
  h.nextReply = 0x0708;
  return h;
}

TEST(StoredMessageHeader, EveryFieldLiesAtItsOffsetAndReadsBack) {
  std::string bytes = FormatHeader(EveryField());
  ASSERT_EQ(bytes.size(), kHeaderSize);
  // The explicit length 9 keeps the NUL in the expected string; without it the constructor would
  // stop after the 8 letters and the NUL would go unchecked.
  EXPECT_EQ(bytes.substr(0, 9), std::string("Ann User\0", 9));
  EXPECT_EQ(bytes.substr(36, 4), std::string("FAQ\0", 4));
  EXPECT_EQ(bytes.substr(72, 10), std::string("Questions\0", 10));
  EXPECT_EQ(bytes.substr(144, 20), std::string("22 Dec 26  07:17:06\0", 20));
  // Each pair is a byte offset and the word expected there. 0x0009 at 186 is kPrivate and kSent
  // together, and the last word, at 188, ends the header at 190 bytes.
  const std::pair<size_t, uint16_t> words[] = {
      {164, 0x0102}, {166, 2},     {168, 1}, {170, 0x0304}, {172, 5020},   {174, 5021},
      {176, 2},      {178, 3},     {180, 7}, {182, 65535},  {184, 0x0506}, {186, 0x0009},
      {188, 0x0708}};
  for (auto [offset, value] : words) {
    // The low byte comes first. The casts to unsigned char matter where char is signed: 5020 is
    // 0x139c, and a sign-extended 0x9c would turn the word into 0xff9c.
    uint16_t got = static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                         static_cast<unsigned char>(bytes[offset + 1]) << 8);
    EXPECT_EQ(got, value) << "offset " << offset;
  }
  HeaderResult back = ParseHeader(bytes);
  ASSERT_EQ(back.flaw, nullptr);
  EXPECT_EQ(back.header, EveryField());
}

// Comparing the whole header proves that the reader stops at the first NUL of a field, whatever
// fills the rest of it.
TEST(StoredMessageHeader, GarbageAfterTheNulOfAFieldIsNotPartOfIt) {
  std::string bytes = FormatHeader(EveryField());
  // crashmail leaves memory after the NUL of names, subject and date.
  for (size_t i = 9; i < 36; ++i) bytes[i] = '\xe1';
  // "FAQ" starts at 36 and its NUL is at 39, so the filler starts at 40 and leaves that NUL in
  // place.
  for (size_t i = 40; i < 72; ++i) bytes[i] = 'X';
  bytes[143] = '\x7f';
  HeaderResult back = ParseHeader(bytes);
  ASSERT_EQ(back.flaw, nullptr);
  EXPECT_EQ(back.header, EveryField());
}

// FormatHeader cuts a string that is too long so that the last byte of its field stays NUL: 35
// characters of a 36-byte name, 71 of the 72-byte subject. Without that NUL, ParseHeader would
// refuse the header.
TEST(StoredMessageHeader, LongStringsKeepWhatFitsBeforeTheirNul) {
  MessageHeader h = EveryField();
  h.fromUserName = std::string(50, 'n');
  h.subject = std::string(100, 's');
  HeaderResult back = ParseHeader(FormatHeader(h));
  ASSERT_EQ(back.flaw, nullptr);
  EXPECT_EQ(back.header.fromUserName, std::string(35, 'n'));
  EXPECT_EQ(back.header.subject, std::string(71, 's'));
}

// Each spoiled header differs from a good one in a single field, so the reason returned can only
// come from that field. A flaw of nullptr in the table means the header is accepted.
TEST(StoredMessageHeader, MalformedHeadersAreRefusedWithTheirReason) {
  std::string good = FormatHeader(EveryField());
  struct Case {
    const char* what;
    std::string bytes;
    const char* flaw;
  };
  std::string noFromNul = good;
  // The loop covers the whole field, because a NUL left anywhere in it would end the name and make
  // the header valid.
  for (size_t i = 0; i < 36; ++i) noFromNul[i] = 'a';
  std::string noToNul = good;
  for (size_t i = 36; i < 72; ++i) noToNul[i] = 'b';
  std::string noSubjectNul = good;
  for (size_t i = 72; i < 144; ++i) noSubjectNul[i] = 'c';
  std::string fullDate = good;
  for (size_t i = 144; i < 164; ++i) fullDate[i] = 'd';
  const Case cases[] = {
      {"empty", "", "shorter than a message header"},
      {"189 bytes", good.substr(0, 189), "shorter than a message header"},
      {"from without NUL", noFromNul, "a name field without its NUL"},
      {"to without NUL", noToNul, "a name field without its NUL"},
      {"subject without NUL", noSubjectNul, "a subject field without its NUL"},
      {"date filling its field", fullDate, nullptr},
  };
  for (const Case& c : cases) {
    HeaderResult r = ParseHeader(c.bytes);
    if (c.flaw == nullptr) {
      EXPECT_EQ(r.flaw, nullptr) << c.what;
    } else {
      ASSERT_NE(r.flaw, nullptr) << c.what;
      EXPECT_STREQ(r.flaw, c.flaw) << c.what;
    }
  }
  // The date is the one string field that may fill all its bytes: with no NUL, its 20 characters
  // are the value.
  EXPECT_EQ(ParseHeader(fullDate).header.dateTime, std::string(20, 'd'));
}

// The second argument of MessageText tells whether the bytes are the whole message. If they are
// not and no NUL is found, the reason is the text's length, not a missing NUL.
TEST(StoredMessageText, EndsAtTheFirstNulAndNeedsOne) {
  std::string header = FormatHeader(EveryField());
  struct Case {
    std::string rest;
    bool complete;
    const char* flaw;
    std::string text;
  };
  // Strings with a NUL inside are built with their length, or they would end at the first NUL. The
  // last two rows stand on either side of the limit: kMaxTextSize characters before the NUL are
  // accepted, one more is refused, so the NUL itself does not count.
  const Case cases[] = {
      {std::string("S general hours\r\0", 17), true, nullptr, "S general hours\r"},
      {std::string("\0", 1), true, nullptr, ""},
      {std::string("text\0garbage after the NUL\0more", 31), true, nullptr, "text"},
      {"no NUL at all", true, "text without its closing NUL", ""},
      {"", true, "text without its closing NUL", ""},
      {"read only in part", false, "text longer than 1 MiB", ""},
      {std::string(kMaxTextSize, 'x') + std::string("\0", 1), true, nullptr,
       std::string(kMaxTextSize, 'x')},
      {std::string(kMaxTextSize + 1, 'x') + std::string("\0", 1), true, "text longer than 1 MiB",
       ""},
  };
  for (const Case& c : cases) {
    std::string bytes = header + c.rest;  // the text is a view into these bytes
    TextResult r = MessageText(bytes, c.complete);
    if (c.flaw == nullptr) {
      EXPECT_EQ(r.flaw, nullptr) << c.rest.substr(0, 20);
      EXPECT_EQ(r.text, c.text);
    } else {
      ASSERT_NE(r.flaw, nullptr) << c.rest.substr(0, 20);
      EXPECT_STREQ(r.flaw, c.flaw);
    }
  }
}

// Only CR followed by LF counts as one line end. LF followed by CR is two, which gives "a\n\rb"
// its empty middle line. An end at the very end of the text opens no further line.
TEST(StoredMessageText, LinesEndAtCrAtLoneLfAndAtCrLf) {
  using Lines = std::vector<std::string_view>;
  // The parentheses around the expected lines keep the commas within the braces from being taken
  // as separators of the macro's arguments.
  EXPECT_EQ(TextLines("a\rb\rc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(TextLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(TextLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(TextLines("a\n\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(TextLines("\r\r"), (Lines{"", ""}));
  EXPECT_EQ(TextLines(""), Lines{});
}

TEST(FtnAddressText, StrictDecimalFieldsWithAnOptionalPointAndDomain) {
  struct Case {
    const char* text;
    bool ok;
    FtnAddress a;
  };
  // A field is a 16-bit number: 65535 is the highest, and 65536 is refused instead of wrapping
  // round to 0. The domain is accepted but not kept, and ".0" gives the same address as no point
  // at all.
  const Case cases[] = {
      {"2:5020/1", true, {2, 5020, 1, 0}},
      {"2:5020/1.5", true, {2, 5020, 1, 5}},
      {"2:5020/1.0", true, {2, 5020, 1, 0}},
      {"2:5020/1@fidonet", true, {2, 5020, 1, 0}},
      {"2:5020/1.5@fidonet.org", true, {2, 5020, 1, 5}},
      {"65535:65535/65535.65535", true, {65535, 65535, 65535, 65535}},
      {"65536:1/1", false, {}},
      {"2:5020", false, {}},
      {"2:5020/", false, {}},
      {"2:5020/1.", false, {}},
      {":5020/1", false, {}},
      {"2:5020/1 ", false, {}},
      {"2:$13/1", false, {}},
      {"-2:5020/1", false, {}},
      {"2:5020/1x", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    std::optional<FtnAddress> a = ParseFtnAddress(c.text);
    EXPECT_EQ(a.has_value(), c.ok) << c.text;
    if (a && c.ok) {
      EXPECT_EQ(*a, c.a) << c.text;
    }
  }
  // Point 0 is left out when writing, so "2:5020/1.0" once read would be written as "2:5020/1".
  EXPECT_EQ(FormatFtnAddress({2, 5020, 1, 0}), "2:5020/1");
  EXPECT_EQ(FormatFtnAddress({2, 5020, 1, 5}), "2:5020/1.5");
}

// INTL names the destination first and the origin second. The literals are split after "\x01"
// because a hex escape takes in every hex digit that follows: "\x01FMPT" would start with the
// single character 0x1f.
TEST(Kludges, IntlPointsMsgidAndReplyAreRead) {
  std::string text =
      "\x01" "FMPT 5\r\x01" "INTL 2:5020/2 2:5020/1\r\x01" "MSGID: 2:5020/1.5 2a23f200\r"
      "\x01" "REPLY: 2:5020/2 0000abcd\r\x01" "TOPT 3\rS general hours\r"
      "\x01" "Via 2:5020/1 @20261222.071706 CrashMail II/Linux 1.7\r";
  Kludges k = ReadKludges(text);
  // This check must end the test on failure, since the next lines dereference both addresses.
  ASSERT_TRUE(k.intlDest && k.intlOrig);
  EXPECT_EQ(*k.intlDest, (FtnAddress{2, 5020, 2, 0}));
  EXPECT_EQ(*k.intlOrig, (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(k.fromPoint, 5);
  EXPECT_EQ(k.toPoint, 3);
  EXPECT_EQ(k.msgid, "2:5020/1.5 2a23f200");
  EXPECT_EQ(k.reply, "2:5020/2 0000abcd");

  // The same with lone LF line ends.
  Kludges lf = ReadKludges("\x01" "INTL 2:5020/2 2:5020/1\n\x01" "FMPT 5\nS a b\n");
  ASSERT_TRUE(lf.intlOrig);
  EXPECT_EQ(*lf.intlOrig, (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(lf.fromPoint, 5);
}

TEST(Kludges, AKeyEndingWithItsColonNeedsNoBlankAfterIt) {
  Kludges k = ReadKludges("\x01" "MSGID:2:5020/1 2a23f200\r\x01" "REPLY:2:5020/2 0000abcd\r"
                          "\x01" "CHRS:CP866 2\r");
  EXPECT_EQ(k.msgid, "2:5020/1 2a23f200");
  EXPECT_EQ(k.reply, "2:5020/2 0000abcd");
  EXPECT_EQ(k.chrs, "CP866 2");
  EXPECT_EQ(ReadKludges("\x01" "CHRS: IBMPC 2\r").chrs, "IBMPC 2");
  // A key without its colon still needs the blank.
  EXPECT_FALSE(ReadKludges("\x01" "FMPT5\r").fromPoint);
}

// A charset is a name of at most 16 letters, digits, "-" or "_", then a blank or tab and a single
// digit. Each value is tried both directly and through ReadKludges, which leaves chrs empty when
// the value is refused.
TEST(Kludges, OnlyAWellFormedCharsetIsKept) {
  const struct {
    std::string value;
    bool kept;
  } cases[] = {
      {"CP437 2", true},        {"UTF-8 4", true},     {"LATIN_1\t2", true},
      {"CP437", false},         {"CP437 22", false},   {"CP437 2 x", false},
      {"CP437 2\x01" "FLAGS DIR", false},              {"CP\x85 2", false},
      {std::string(16, 'C') + " 2", true},             {std::string(17, 'C') + " 2", false},
      {"CP/437 2", false},      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWellFormedChrs(c.value), c.kept) << c.value;
    EXPECT_EQ(ReadKludges("\x01" "CHRS: " + c.value + "\r").chrs.empty(), !c.kept) << c.value;
  }
}

// The first line lacks the leading \x01, INTLX, FMPTS and MSGIDX only begin with a known key,
// "FMPT x" has no number, and the third line has one address where INTL needs two. That lone
// address is not kept as the destination either.
TEST(Kludges, LinesThatOnlyLookLikeKludgesAreNot) {
  Kludges k = ReadKludges(
      "INTL 2:1/1 2:1/2\r\x01" "INTLX 2:1/1 2:1/2\r\x01" "INTL 2:1/1\r\x01" "FMPTS 4\r"
      "\x01" "FMPT x\r\x01" "MSGIDX: 1\r");
  EXPECT_FALSE(k.intlDest);
  EXPECT_FALSE(k.fromPoint);
  EXPECT_TRUE(k.msgid.empty());
}

// The last argument is a fallback zone, used only where neither INTL nor the header gives one:
// with 2 passed in, the origin still has the header's zone 3.
TEST(MessageAddresses, IntlAndPointKludgesWinOverTheHeader) {
  MessageHeader h = EveryField();  // header: from 3:5020/1.65535 to 2:5021/2.7
  Kludges none;
  EXPECT_EQ(OriginOf(h, none, 2), (FtnAddress{3, 5020, 1, 65535}));
  EXPECT_EQ(DestinationOf(h, none, 2), (FtnAddress{2, 5021, 2, 7}));

  Kludges intl = ReadKludges("\x01" "INTL 2:5020/2 2:5020/1\r");
  // INTL present: the header's points count for nothing, only FMPT and TOPT.
  EXPECT_EQ(OriginOf(h, intl, 2), (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(DestinationOf(h, intl, 2), (FtnAddress{2, 5020, 2, 0}));
  Kludges points = ReadKludges("\x01" "INTL 2:5020/2 2:5020/1\r\x01" "FMPT 5\r\x01" "TOPT 9\r");
  EXPECT_EQ(OriginOf(h, points, 2), (FtnAddress{2, 5020, 1, 5}));
  EXPECT_EQ(DestinationOf(h, points, 2), (FtnAddress{2, 5020, 2, 9}));

  // INTL missing and zones of 0: the robot's own zone.
  h.origZone = 0;
  h.destZone = 0;
  EXPECT_EQ(OriginOf(h, none, 4).zone, 4);
  EXPECT_EQ(DestinationOf(h, none, 4).zone, 4);
  // Without INTL the sources mix: net and node 5020/1 come from the header, the zone 4 from the
  // argument, and FMPT's 8 replaces the header's point 65535.
  Kludges fmptOnly = ReadKludges("\x01" "FMPT 8\r");
  EXPECT_EQ(OriginOf(h, fmptOnly, 4), (FtnAddress{4, 5020, 1, 8}));
}

}  // namespace
