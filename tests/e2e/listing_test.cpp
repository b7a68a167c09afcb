// The commands F and L through the real program: the catalogue listing, one list's topics, and
// the answer for a list that the catalogue lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/e2e/answer.h"
#include "tests/e2e/harness.h"

namespace {

// Runs the real program on small catalogues and compares what F and L put into the destination
// with exact CR LF lines. A test writes a catalogue into a new sandbox, runs commands through Ask
// and hands the results to ExpectAnswer. Where it matters how a line stands to the settings, or
// whether the last line has an end, the test builds the whole control file from MailLine and
// BaseLine. Catalogue names are written in lower case and come back in upper case.
std::string MailLine(const Sandbox& box) { return "MAILPATH " + box.folder() + "/mail/"; }
// No line end is included, so a test can make BASEPATH the last line of the file with or without
// one.
std::string BaseLine(const Sandbox& box) { return "BASEPATH " + box.folder() + "/docs/"; }

// The comment inside [mail] stands between two topics, so a listing that stopped there would lose
// AREAS. No blank line precedes [files], so the heading itself has to end the list before it.
const std::vector<std::string> kCatalogue = {
    "; The system's lists",
    "[general] General questions",
    "  hours hours.txt When the board is up",
    "  rules rules.txt House rules",
    "",
    "[mail] Mail and echomail",
    "  netmail netmail.txt Sending netmail",
    "  ; echomail is handled elsewhere",
    "  areas areas.txt Echo areas carried",
    "[files] File areas",
    "  upload upload.txt How to upload",
};

// ---- F ----

TEST(ListCatalogue, OneLinePerHeadingInFileOrder) {
  Sandbox box;
  box.WriteCatalogue(kCatalogue);
  ExpectAnswer(Ask(box, {"F"}),
               CrLf({"[GENERAL] General questions", "[MAIL] Mail and echomail",
                     "[FILES] File areas"}));
  ExpectAnswer(Ask(box, {"f"}),
               CrLf({"[GENERAL] General questions", "[MAIL] Mail and echomail",
                     "[FILES] File areas"}));
}

TEST(ListCatalogue, AppendsAfterWhatTheDestinationHolds) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  std::string after;
  RunResult r = box.RunInto("dest", "Earlier answer\r\n", {"F", "dest"}, &after);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(after, "Earlier answer\r\n[FAQ] Questions\r\n");
}

TEST(ListCatalogue, NoHeadingAfterTheSettingsAppendsNothing) {
  Sandbox box;
  // None of these lines counts as a heading: a comment, a topic with no list above it, a blank
  // line, and a name whose bracket is not closed.
  box.WriteCatalogue({"; only a comment", "help help.txt A topic under no heading", "",
                      "[unclosed"});
  ExpectAnswer(Ask(box, {"F"}), "");
}

TEST(ListCatalogue, ControlFileEndingWithTheSettingsAppendsNothing) {
  Sandbox box;
  box.MakeFolder("docs");
  // BASEPATH comes last, once with its CR LF and once ended by the end of the file. The answer of
  // L shows that the run got as far as looking for the list both times.
  for (const std::string& end : {std::string("\r\n"), std::string()}) {
    box.WriteControl(CrLf({MailLine(box)}) + BaseLine(box) + end);
    ExpectAnswer(Ask(box, {"F"}), "");
    ExpectAnswer(Ask(box, {"L", "-S", "faq"}), "FAQ List [FAQ] not found\r\n");
  }
}

TEST(ListCatalogue, EmptyBracketsAreListed) {
  Sandbox box;
  box.WriteCatalogue({"[] Misc", "[]", "[faq] Questions"});
  // A heading is answered as bracketed name, blank and description, so one without a description
  // keeps the blank: [] comes back with a space after it.
  ExpectAnswer(Ask(box, {"F"}), CrLf({"[] Misc", "[] ", "[FAQ] Questions"}));
}

TEST(ListCatalogue, HeadingsAmongTheSettingsAreNeverSeen) {
  Sandbox box;
  box.MakeFolder("docs");
  box.Write("docs/early.txt", "early\r\n");
  box.WriteControl(CrLf({"[early] Before the settings", "early early.txt Early", MailLine(box),
                         "[middle] Between the settings", BaseLine(box), "[late] After them",
                         "late late.txt Late"}));
  ExpectAnswer(Ask(box, {"F"}), CrLf({"[LATE] After them"}));
  ExpectAnswer(Ask(box, {"L", "-S", "early"}), "FAQ List [EARLY] not found\r\n");
  ExpectAnswer(Ask(box, {"L", "-S", "middle"}), "FAQ List [MIDDLE] not found\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "early", "-C", "early"}), "FAQ List [EARLY] not found\r\n");
  ExpectAnswer(Ask(box, {"L", "-S", "late"}), CrLf({"[LATE] After them", "LATE: Late"}));
}

// ---- L ----

TEST(ListTopics, HeadingThenTheListsTopicsOnly) {
  Sandbox box;
  box.WriteCatalogue(kCatalogue);
  ExpectAnswer(Ask(box, {"L", "-S", "mail"}),
               CrLf({"[MAIL] Mail and echomail", "NETMAIL: Sending netmail",
                     "AREAS: Echo areas carried"}));
  ExpectAnswer(Ask(box, {"l", "-s", "General"}),
               CrLf({"[GENERAL] General questions", "HOURS: When the board is up",
                     "RULES: House rules"}));
}

TEST(ListTopics, LastListRunsToTheEndOfTheFile) {
  Sandbox box;
  box.WriteCatalogue(kCatalogue);
  ExpectAnswer(Ask(box, {"L", "-S", "files"}),
               CrLf({"[FILES] File areas", "UPLOAD: How to upload"}));
  // Also when the last entry has no line end.
  box.WriteControl(CrLf({MailLine(box), BaseLine(box), "[files] File areas",
                         "upload upload.txt How to upload"}) +
                   "new new.txt What is new");
  // The end of the file has to end the entry NEW as a line end would, and its answer line still
  // gets a CR LF.
  ExpectAnswer(Ask(box, {"L", "-S", "files"}),
               CrLf({"[FILES] File areas", "UPLOAD: How to upload", "NEW: What is new"}));
}

TEST(ListTopics, ListWithoutTopicsGivesItsHeadingAlone) {
  Sandbox box;
  box.WriteCatalogue({"[empty] Nothing here", "; a comment", "", "[full] Something",
                      "x x.txt X", "[last] Also empty"});
  ExpectAnswer(Ask(box, {"L", "-S", "empty"}), CrLf({"[EMPTY] Nothing here"}));
  ExpectAnswer(Ask(box, {"L", "-S", "last"}), CrLf({"[LAST] Also empty"}));
}

TEST(ListTopics, MissingListIsNamedInTheAnswer) {
  Sandbox box;
  box.WriteCatalogue(kCatalogue);
  ExpectAnswer(Ask(box, {"L", "-S", "nosuch"}), "FAQ List [NOSUCH] not found\r\n");
  // Neither -S nor -C: the empty name, never found.
  ExpectAnswer(Ask(box, {"L"}), "FAQ List [] not found\r\n");
}

TEST(ListTopics, EmptyBracketsCannotBeRequested) {
  Sandbox box;
  box.WriteCatalogue({"[] Misc", "x x.txt X"});
  // L without options asks for the empty name, and the heading [] does not match it, even though F
  // lists such a heading.
  ExpectAnswer(Ask(box, {"L"}), "FAQ List [] not found\r\n");
}

TEST(ListTopics, TopicOptionNamesTheList) {
  Sandbox box;
  box.WriteCatalogue(kCatalogue);
  const std::string files = CrLf({"[FILES] File areas", "UPLOAD: How to upload"});
  ExpectAnswer(Ask(box, {"L", "-S", "mail", "-C", "files"}), files);
  ExpectAnswer(Ask(box, {"L", "-C", "files", "-S", "mail"}), files);
  ExpectAnswer(Ask(box, {"L", "-C", "files"}), files);
  ExpectAnswer(Ask(box, {"L", "-S", "mail", "-C", "nosuch"}), "FAQ List [NOSUCH] not found\r\n");
}

TEST(ListTopics, FirstOfTwoListsWithTheSameNameOnly) {
  Sandbox box;
  box.WriteCatalogue({"[faq] First", "one one.txt One", "[faq] Second", "two two.txt Two"});
  // The search stops at the first heading that matches, and the second one ends that list like any
  // other heading, so TWO is not shown.
  ExpectAnswer(Ask(box, {"L", "-S", "faq"}), CrLf({"[FAQ] First", "ONE: One"}));
}

TEST(ListTopics, NameThatOnlyBeginsWithTheRequestDoesNotCount) {
  // faqs and faqx go on after the request and fa stops short of it, so the whole name has to be
  // compared. The loop ends the file with faqx, with and without a line end.
  for (const std::string& end : {std::string("\r\n"), std::string()}) {
    Sandbox box;
    box.MakeFolder("docs");
    box.Write("docs/a.txt", "a\r\n");
    box.WriteControl(CrLf({MailLine(box), BaseLine(box), "[faqs] More questions", "a a.txt A",
                           "[fa] Fewer"}) +
                     "[faqx] Last line" + end);
    ExpectAnswer(Ask(box, {"L", "-S", "faq"}), "FAQ List [FAQ] not found\r\n");
    ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "a"}), "FAQ List [FAQ] not found\r\n");
    ExpectAnswer(Ask(box, {"L", "-S", "faqs"}), CrLf({"[FAQS] More questions", "A: A"}));
  }
}

TEST(ListTopics, LongMissingNameIsNotCut) {
  // The answer line grows to 10 + 255 + 11 = 276 characters before its CR LF, so a line held in a
  // text of 255 would lose its end.
  const std::string name(255, 'q');
  if (kCommandTailLimit != 0) GTEST_SKIP() << "the command tail cannot carry 255 characters";
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions"});
  ExpectAnswer(Ask(box, {"L", "-S", name}),
               "FAQ List [" + std::string(255, 'Q') + "] not found\r\n");
}

}  // namespace
