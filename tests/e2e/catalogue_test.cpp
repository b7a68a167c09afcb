// How the real program reads catalogue lines: heading lines as F and L show them, topic entries
// as L shows them and S opens their documents, and where a FAQ list ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/e2e/answer.h"
#include "tests/e2e/harness.h"

namespace {

// The two setting lines for a test that writes the whole control file itself instead of calling
// WriteCatalogue.
std::string Settings(const Sandbox& box) {
  return CrLf({"MAILPATH " + box.folder() + "/mail/", "BASEPATH " + box.folder() + "/docs/"});
}

// Whether the command line can carry an argument of this length after `used` other characters.
bool TailHolds(size_t used, size_t length) {
  // A limit of 0 stands for no limit at all, so every length fits.
  return kCommandTailLimit == 0 || used + length <= static_cast<size_t>(kCommandTailLimit);
}

// ---- Heading lines ----

struct HeadingCase {
  std::string line;
  std::string display;  // the heading line F and L write
  std::string request;  // a list name that finds it with L; empty: it cannot be requested
};

// The first "]" closes the name, the one character after it is dropped whatever it is, and then
// blanks and tabs are skipped: "[faq]Questions" loses its Q, and "[a]b] c" loses the b and keeps
// "] c". Trailing blanks stay. The backquote and "{" lie just outside a to z in ASCII, so they
// catch a range that is one too wide. Literals such as "\xdc" "ber" are split because a hex escape
// would otherwise take in the letters b and e as digits.
const HeadingCase kHeadings[] = {
    {"[faq] Frequently asked questions", "[FAQ] Frequently asked questions", "faq"},
    {"   [Faq]    Questions  ", "[FAQ] Questions  ", "FAQ"},
    {"[faq]", "[FAQ] ", "faq"},
    {"[faq]Questions", "[FAQ] uestions", "faq"},
    {"[] Misc", "[] Misc", ""},
    {"[ my faq ] x", "[ MY FAQ ] x", ""},
    {"[a]b] c", "[A] ] c", "a"},
    {"[faq]]x", "[FAQ] x", "faq"},
    {"\t[faq]\t\tTabbed\tdescription", "[FAQ] Tabbed\tdescription", "faq"},
    {"\x01\x1f [faq] Control characters lead", "[FAQ] Control characters lead", "faq"},
    {"[f\xe4q] \xdc" "ber", "[F\xe4Q] \xdc" "ber", "f\xe4q"},
    {"[`{z}] Neighbours of the small letters", "[`{Z}] Neighbours of the small letters", "`{z}"},
    {"[faq] ; not a comment [x]", "[FAQ] ; not a comment [x]", "faq"},
};

class HeadingLine : public testing::TestWithParam<HeadingCase> {};

// The catalogue holds nothing but the heading, so F and L must write the same single line.
TEST_P(HeadingLine, ListedByFAndFoundByL) {
  const HeadingCase& c = GetParam();
  Sandbox box;
  box.WriteCatalogue({c.line});
  Answer f = Ask(box, {"F"});
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_EQ(f.output, "");
  EXPECT_EQ(f.dest, CrLf({c.display}));
  // Names that are empty or contain blanks are checked through F alone.
  if (c.request.empty()) return;
  Answer l = Ask(box, {"L", "-S", c.request});
  EXPECT_EQ(l.exitCode, 0);
  EXPECT_EQ(l.dest, CrLf({c.display}));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, HeadingLine, testing::ValuesIn(kHeadings));

TEST(Catalogue, UpperCasingLeavesOtherLettersAlone) {
  Sandbox box;
  box.WriteCatalogue({"[f\xe4q] Umlaut"});
  // Only a to z are upper-cased: a capital A-umlaut on the command line is another name.
  EXPECT_EQ(Ask(box, {"L", "-S", "F\xc4Q"}).dest, "FAQ List [F\xc4Q] not found\r\n");
  // The request matches because f and q are upper-cased on both sides while byte E4 stays as it is
  // on both.
  EXPECT_EQ(Ask(box, {"L", "-S", "f\xe4q"}).dest, "[F\xe4Q] Umlaut\r\n");
}

TEST(Catalogue, UnclosedBracketIsNoHeading) {
  Sandbox box;
  // The topic line stands under no valid heading, so it must neither show up in F nor make a list
  // called faq. The message gives the requested name in upper case.
  box.WriteCatalogue({"[faq", "topic t.txt Under no heading", "[ok] Fine"});
  EXPECT_EQ(Ask(box, {"F"}).dest, "[OK] Fine\r\n");
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest, "FAQ List [FAQ] not found\r\n");
}

TEST(Catalogue, HeadingOfMaximumLengthLacksTheClosingBlank) {
  const std::string name(253, 'n');
  const std::string line = "[" + name + "]";  // 255 characters, "]" the last
  Sandbox box;
  box.WriteCatalogue({line});
  const std::string upper(253, 'N');
  // A short heading without description is written with a blank after "]", as "[FAQ] ". Here 1 +
  // 253 + 1 already makes 255 characters, and the blank is missing from the expected line.
  std::string display = "[" + upper + "]";
  ASSERT_EQ(display.size(), 255u);
  EXPECT_EQ(Ask(box, {"F"}).dest, CrLf({display}));
}

TEST(Catalogue, HeadingOfMaximumLengthIsFoundByItsName) {
  const std::string name(253, 'n');
  // The 10 characters are "L dest -S " in front of the name, "dest" being put in by Ask; with the
  // name that makes 263.
  if (!TailHolds(10, name.size())) GTEST_SKIP() << "the command tail cannot carry the name";
  Sandbox box;
  box.WriteCatalogue({"[" + name + "]", "t t.txt Topic"});
  const std::string upper(253, 'N');
  EXPECT_EQ(Ask(box, {"L", "-S", name}).dest, CrLf({"[" + upper + "]", "T: Topic"}));
}

TEST(Catalogue, LongHeadingLineIsCutAt255) {
  Sandbox box;
  const std::string description(295, 'd');
  // "]" beyond the first 255 characters: the line is no heading.
  const std::string longName(260, 'a');
  const std::string lateClose = "[" + longName + "] x";
  box.WriteCatalogue({"[faq] " + description, lateClose, "[end] End"});
  Answer f = Ask(box, {"F"});
  // "[faq] " takes 6 of the 255 characters, which leaves 249 of the 295 d's. The cut-off rest must
  // not appear as a line of its own either.
  EXPECT_EQ(f.dest, CrLf({"[FAQ] " + std::string(249, 'd'), "[END] End"}));
}

// ---- Topic entries ----

struct TopicCase {
  std::string line;
  std::string display;  // the topic line L writes
  std::string file;     // the document file name S opens; empty: none
  std::string request;  // the topic S asks for
};

// The topic runs to the first blank or control character, and a whole run of these may stand
// before the file name. After the file name just one separator is dropped, unlike in headings:
// three blanks before "How to ask" leave two, which follow the blank of ": ". The topic is shown
// in upper case, but the file name keeps its case, as Help.TXT shows. Semicolons and brackets
// inside a line have no special meaning.
const TopicCase kTopics[] = {
    {"help help.txt How to ask", "HELP: How to ask", "help.txt", "help"},
    {"help    Help.TXT   How to ask", "HELP:   How to ask", "Help.TXT", "help"},
    {"help\thelp.txt\tHow to ask", "HELP: How to ask", "help.txt", "HELP"},
    {"help\t\t help.txt\t\tTwo tabs", "HELP: \tTwo tabs", "help.txt", "help"},
    {"help\x01help.txt\x02" "Control characters separate", "HELP: Control characters separate",
     "help.txt", "help"},
    {"help", "HELP: ", "", "help"},
    {"help help.txt", "HELP: ", "help.txt", "help"},
    {"help help.txt ", "HELP: ", "help.txt", "help"},
    {"help help.txt ; see also", "HELP: ; see also", "help.txt", "help"},
    {"help help.txt [not a heading]", "HELP: [not a heading]", "help.txt", "help"},
    {"     help help.txt  Indented, trailing blanks  ", "HELP:  Indented, trailing blanks  ",
     "help.txt", "help"},
    {"gr\xfc\xdf" "e gruss.txt Hallo", "GR\xfc\xdf" "E: Hallo", "gruss.txt", "gr\xfc\xdf" "e"},
    {"a;b semi.txt Semicolon in the topic", "A;B: Semicolon in the topic", "semi.txt", "a;b"},
    {"help[1] h1.txt Bracket in the topic", "HELP[1]: Bracket in the topic", "h1.txt", "help[1]"},
    {"`x{ odd.txt Neighbours", "`X{: Neighbours", "odd.txt", "`x{"},
};

class TopicEntry : public testing::TestWithParam<TopicCase> {};

TEST_P(TopicEntry, ListedByLAndSentByS) {
  const TopicCase& c = GetParam();
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", c.line});
  std::string document = "Text of " + c.file + "\r\n";
  // The document's text names its own file, so a wrong document would show in the comparison.
  if (!c.file.empty()) box.Write("docs/" + c.file, document);

  Answer l = Ask(box, {"L", "-S", "faq"});
  EXPECT_EQ(l.exitCode, 0);
  EXPECT_EQ(l.dest, CrLf({"[FAQ] Questions", c.display}));

  Answer s = Ask(box, {"S", "-S", "faq", "-C", c.request});
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.output, "");
  // Without a file name the document path is the document base itself, a folder.
  std::string body = c.file.empty() ? "* Lost in Space\r\n" : document;
  EXPECT_EQ(s.dest, CrLf({c.display, "--------------------"}) + body);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TopicEntry, testing::ValuesIn(kTopics));

TEST(Catalogue, LongTopicLineIsCutAndItsRestLost) {
  Sandbox box;
  const std::string description(300, 'd');
  // "long long.txt " is 14 characters, so 241 d's remain of 255. "far" and 260 blanks make 263,
  // which puts the file name past the cut. "; " and 253 c's fill exactly 255, so "[stop" would
  // begin the next line if the rest were read on, and would end the list before "last".
  box.WriteCatalogue({
      "[faq] Questions",
      "long long.txt " + description,
      // The file name would begin after character 255: the entry has none.
      "far" + std::string(260, ' ') + "far.txt Far away",
      // What lies behind character 255 is never read as a line of its own.
      "; " + std::string(253, 'c') + "[stop",
      "last last.txt Still in the list",
  });
  // The file exists so that a program reading beyond the cut would send this text instead of
  // passing by accident.
  box.Write("docs/far.txt", "must not be sent\r\n");
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest,
            CrLf({"[FAQ] Questions", "LONG: " + std::string(241, 'd'), "FAR: ",
                  "LAST: Still in the list"}));
  EXPECT_EQ(Ask(box, {"S", "-S", "faq", "-C", "far"}).dest,
            CrLf({"FAR: ", "--------------------", "* Lost in Space"}));
}

// ---- Where a list ends ----

class ListEnd : public testing::TestWithParam<std::string> {};

TEST_P(ListEnd, AnyLineBeginningWithABracketEndsTheList) {
  Sandbox box;
  // The line under test stands between two topics; the first must still be listed and the second
  // must be out of reach.
  box.WriteCatalogue({"[faq] Questions", "one one.txt One", GetParam(), "two two.txt Two"});
  // With the document in place, "not found" can only come from the end of the list, not from a
  // lacking file.
  box.Write("docs/two.txt", "two\r\n");
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest, CrLf({"[FAQ] Questions", "ONE: One"}));
  EXPECT_EQ(Ask(box, {"S", "-S", "faq", "-C", "two"}).dest, "Topic 'TWO' not found!\r\n");
}

// "[broken" and "[" are no headings for F or L and still end the list, as do brackets behind
// blanks or a tab. A second "[faq]" ends it too and does not continue the first.
INSTANTIATE_TEST_SUITE_P(Catalogue, ListEnd,
                         testing::Values("[next] Next", "[broken", "[", "   [indented] x",
                                         "\t[]", "[faq] Same name again"));

TEST(Catalogue, CommentsAndEmptyLinesInsideAListAreSkipped) {
  Sandbox box;
  // The skipped kinds are an indented comment, an empty line, one of blanks and tabs, and a bare
  // ";". The heading after them must still end the list.
  box.WriteCatalogue({"[faq] Questions", "one one.txt One", "  ; comment", "", "   \t ",
                      ";", "two two.txt Two", "[next] Next", "three three.txt Three"});
  box.Write("docs/two.txt", "two\r\n");
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest,
            CrLf({"[FAQ] Questions", "ONE: One", "TWO: Two"}));
  // S has to get past the same skipped lines to reach the second topic.
  EXPECT_EQ(Ask(box, {"S", "-S", "faq", "-C", "two"}).dest,
            CrLf({"TWO: Two", "--------------------", "two"}));
  EXPECT_EQ(Ask(box, {"L", "-S", "next"}).dest, CrLf({"[NEXT] Next", "THREE: Three"}));
}

TEST(Catalogue, DuplicatesAreAllListed) {
  Sandbox box;
  box.WriteCatalogue({"[faq] First", "help a.txt First help", "help b.txt Second help",
                      "[faq] Second", "[FAQ] Third"});
  // F shows each heading, even those whose names are equal once upper-cased, while L below takes
  // the first list of that name and keeps both of its equal topics.
  EXPECT_EQ(Ask(box, {"F"}).dest, CrLf({"[FAQ] First", "[FAQ] Second", "[FAQ] Third"}));
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest,
            CrLf({"[FAQ] First", "HELP: First help", "HELP: Second help"}));
}

TEST(Catalogue, ControlFileLineEndsAllReadAlike) {
  const std::vector<std::string> lines = {"[faq] Questions", "help help.txt How to ask",
                                          "; comment", "[misc] Other", "x x.txt X"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // For "\r" end[1] is the closing null character, which tells it from "\r\n".
    SCOPED_TRACE(testing::Message() << "line end " << (end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR"));
    Sandbox box;
    // The text is put together by hand so that the setting lines have the line end under test as
    // well. The answers are expected with CR LF in all three cases.
    std::string control = "MAILPATH " + box.folder() + "/mail/" + end + "BASEPATH " +
                          box.folder() + "/docs/" + end;
    for (const std::string& line : lines) control += line + end;
    box.MakeFolder("docs");
    box.WriteControl(control);
    EXPECT_EQ(Ask(box, {"F"}).dest, CrLf({"[FAQ] Questions", "[MISC] Other"}));
    EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest,
              CrLf({"[FAQ] Questions", "HELP: How to ask"}));
    EXPECT_EQ(Ask(box, {"L", "-S", "misc"}).dest, CrLf({"[MISC] Other", "X: X"}));
  }
}

TEST(Catalogue, CharacterTwentySixEndsTheControlFile) {
  Sandbox box;
  box.MakeFolder("docs");
  // Byte 1A is character 26. The line it cuts still counts without a line end, so the topic is
  // listed with the description "T", and the heading behind it must not appear in F.
  box.WriteControl(Settings(box) + CrLf({"[faq] Questions", "one one.txt One"}) +
                   "two two.txt T\x1awo\r\n[hidden] Never seen\r\n");
  EXPECT_EQ(Ask(box, {"F"}).dest, CrLf({"[FAQ] Questions"}));
  EXPECT_EQ(Ask(box, {"L", "-S", "faq"}).dest, CrLf({"[FAQ] Questions", "ONE: One", "TWO: T"}));
}

}  // namespace
