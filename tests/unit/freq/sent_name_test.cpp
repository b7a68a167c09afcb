// The names the answers are sent under, and their clashes within one session.
#include "freq/sent_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses with the stem "FAQ", so the table below covers the parser and the naming together.
MagicName Name(const char* requested) { return ParseMagicName(requested, "FAQ"); }

// The last part asked for gives the name: the topic or stem with TXT, the list with LST. Dots and
// other unsuitable characters become underscores before the cut to eight. A hyphen is replaced
// only in front, so "--help" gives "_-HELP". Device names such as CON get an underscore, but
// CONSOLE does not.
TEST(SentNames, EightDosCharactersInUpperCaseThenTheExtension) {
  const struct {
    const char* requested;
    const char* sent;
  } cases[] = {
      {"FAQ", "FAQ.TXT"},
      {"faq.general", "GENERAL.LST"},
      {"FAQ.general.hours", "HOURS.TXT"},
      {"FAQ.announcements", "ANNOUNCE.LST"},
      {"FAQ.tech.v.32bis", "V_32BIS.TXT"},
      {"FAQ.tech.modem-setup_1", "MODEM-SE.TXT"},
      {"FAQ.f\x84rger", "F_RGER.LST"},
      {"FAQ.x.a+b=c", "A_B_C.TXT"},
      {"FAQ.x.con", "CON_.TXT"},
      {"FAQ.nul", "NUL_.LST"},
      {"FAQ.x.Com1", "COM1_.TXT"},
      {"FAQ.x.lpt9", "LPT9_.TXT"},
      {"FAQ.x.com0", "COM0_.TXT"},
      {"FAQ.x.LPT0", "LPT0_.TXT"},
      {"FAQ.-S", "_S.LST"},
      {"FAQ.x.--help", "_-HELP.TXT"},
      {"FAQ.x.a-b", "A-B.TXT"},
      {"FAQ.x.console", "CONSOLE.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(SentName(Name(c.requested), "FAQ"), c.sent) << c.requested;
  EXPECT_EQ(SentName(ParseMagicName("help", "help"), "help"), "HELP.TXT");
  EXPECT_EQ(SentName(ParseMagicName("quorinfaq", "QuorinFAQ"), "QuorinFAQ"), "QUORINFA.TXT");
  EXPECT_EQ(SentName(MagicName{}, "FAQ"), "");
}

// Claim remembers the names it has given, so the order of calls matters. The last request,
// ANNOUN~1.TXT, is already taken; its front ANNOUN is tried with ~1 and ~2, both in use, and gets
// ~3. ANNOUNCE.LST is free because the extension counts.
TEST(SentNames, ASecondAnswerOfTheSameNameGetsTildeNumbersInPlaceOfItsLastCharacters) {
  SessionNames names;
  const std::vector<std::string> asked = {
      "FAQ.TXT", "FAQ.TXT", "GENERAL.LST", "ANNOUNCE.TXT", "ANNOUNCE.TXT", "ANNOUNCE.TXT",
      "ANNOUNCE.LST", "FAQ.TXT", "ANNOUN~1.TXT"};
  const std::vector<std::string> given = {
      "FAQ.TXT", "FAQ~1.TXT", "GENERAL.LST", "ANNOUNCE.TXT", "ANNOUN~1.TXT", "ANNOUN~2.TXT",
      "ANNOUNCE.LST", "FAQ~2.TXT", "ANNOUN~3.TXT"};
  std::vector<std::string> got;
  for (const std::string& n : asked) got.push_back(names.Claim(n));
  EXPECT_EQ(got, given);
}

TEST(SentNames, ClashesPastNineKeepEightCharacters) {
  SessionNames names;
  std::string last;
  // The first claim gets the plain name and the next eleven get ~1 to ~11. Two digits leave room
  // for five letters, so ANNOUN shrinks to ANNOU.
  for (int i = 0; i < 12; ++i) last = names.Claim("ANNOUNCE.TXT");
  EXPECT_EQ(last, "ANNOU~11.TXT");
  SessionNames shortNames;
  // A short name has room for the number, so AB keeps both its letters.
  for (int i = 0; i < 12; ++i) last = shortNames.Claim("AB.LST");
  EXPECT_EQ(last, "AB~11.LST");
}

}  // namespace
