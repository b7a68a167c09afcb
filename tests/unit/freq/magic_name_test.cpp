// The magic names: the stem in any case, the list up to the next dot, the topic all the rest,
// names that are not ours, and the words each one hands to quorin.
#include "freq/magic_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The number of parts decides the kind: the stem alone is the catalogue, one part more is a list,
// two are a document. In "FAQ.tech.v.32bis.txt" the list is "tech" and the later dots stay in the
// topic "v.32bis.txt". List and topic keep the case they were asked in.
TEST(MagicNames, StemListAndTopicInAnyCase) {
  const struct {
    const char* name;
    const char* stem;
    MagicKind kind;
    const char* list;
    const char* topic;
  } cases[] = {
      {"FAQ", "FAQ", MagicKind::kCatalogue, "", ""},
      {"faq", "FAQ", MagicKind::kCatalogue, "", ""},
      {"Faq.General", "FAQ", MagicKind::kList, "General", ""},
      {"FAQ.general.hours", "FAQ", MagicKind::kDocument, "general", "hours"},
      {"FAQ.tech.v.32bis.txt", "FAQ", MagicKind::kDocument, "tech", "v.32bis.txt"},
      {"info-2.mail", "INFO-2", MagicKind::kList, "mail", ""},
      {"FAQ.\x84rger", "FAQ", MagicKind::kList, "\x84rger", ""},  // a CP437 byte is a letter
  };
  for (const auto& c : cases) {
    MagicName m = ParseMagicName(c.name, c.stem);
    EXPECT_EQ(m.kind, c.kind) << c.name;
    EXPECT_EQ(m.list, c.list) << c.name;
    EXPECT_EQ(m.topic, c.topic) << c.name;
  }
}

// A part may not be empty, so a dot at the end or two in a row make the name not ours, as do
// slashes, backslashes and control characters.
TEST(MagicNames, OtherNamesAndAnythingThatCouldBeAPathAreNotOurs) {
  const char* const names[] = {
      "FILES", "FAQS", "FA", "XFAQ", "FAQ.", "FAQ..hours", "FAQ.general.", ".FAQ",
      "FAQ/general", "FAQ.general/../../etc", "FAQ.\\windows", "FAQ.a..b", "..",
      "FAQ.gen\001eral", "FAQ\x7f", "FAQ.general.ho\x1burs", "FAQ\r", "",
  };
  for (const char* name : names) {
    EXPECT_EQ(ParseMagicName(name, "FAQ").kind, MagicKind::kNotOurs) << name;
  }
  // The explicit length of 12 keeps the zero byte and the text after it. Without it the string
  // would end at the zero and be plain "FAQ", which is ours.
  std::string withNul("FAQ\0.general", 12);
  EXPECT_EQ(ParseMagicName(withNul, "FAQ").kind, MagicKind::kNotOurs);
  // An empty stem matches no name, not even one that would fit another stem.
  EXPECT_EQ(ParseMagicName("FAQ", "").kind, MagicKind::kNotOurs);
  EXPECT_EQ(ParseMagicName("FAQ", "INFO").kind, MagicKind::kNotOurs);
}

TEST(MagicNames, EachReachesQuorinAsSeparateWordsAfterTheDestination) {
  const struct {
    const char* name;
    Words words;
    const char* described;
  } cases[] = {
      {"FAQ", {"F", "/t/FAQ.TXT"}, "quorin F"},
      {"faq.mail", {"L", "/t/FAQ.TXT", "-S", "mail"}, "quorin L -S mail"},
      {"FAQ.mail.netmail", {"S", "/t/FAQ.TXT", "-S", "mail", "-C", "netmail"},
       "quorin S -S mail -C netmail"},
      {"FAQ.a;b.$(x)`y`", {"S", "/t/FAQ.TXT", "-S", "a;b", "-C", "$(x)`y`"},
       "quorin S -S a;b -C $(x)`y`"},
  };
  // Each part of the name stays one word, so "a;b" and "$(x)`y`" arrive as they were typed and are
  // not split. The description leaves out the destination path.
  for (const auto& c : cases) {
    MagicName m = ParseMagicName(c.name, "FAQ");
    EXPECT_EQ(QuorinWords(m, "/t/FAQ.TXT"), c.words) << c.name;
    EXPECT_EQ(AnswerDescription(m), c.described) << c.name;
  }
  // A MagicName that was never filled in gives no words at all, not even the destination.
  EXPECT_TRUE(QuorinWords(MagicName{}, "/t/x").empty());
}

}  // namespace
