// Reading a caller's request list: the first word of each line, the limit, names asked again,
// and what hostile bytes come to.
#include "freq/request_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Takes only the names out of the planned answers, in plan order, so the tests can compare them
// with a plain list.
Strings Names(const RequestPlan& plan) {
  Strings names;
  for (const PlannedAnswer& a : plan.answers) names.push_back(a.name);
  return names;
}

// Blank lines and blanks before a word are skipped, and a tab ends a word as a space does. "!pw"
// or "+123" is ignored after a name, but as the first word of a line it counts as a name that is
// not ours.
TEST(RequestPlan, TheFirstWordOfEachLineWhateverItsLineEndAndTheWordsAfterIt) {
  const struct {
    std::string bytes;
    Strings answered;
    Strings notOurs;
  } cases[] = {
      {"FAQ\r\n", {"FAQ"}, {}},
      {"FAQ", {"FAQ"}, {}},
      {"FAQ !secret +1703433600\r\nFAQ.general -1703433600\n", {"FAQ", "FAQ.general"}, {}},
      {"\r\n\r\n  \t FAQ.mail\t!pw\r\rFILES\n\nNODELIST !x\r\n", {"FAQ.mail"}, {"FILES", "NODELIST"}},
      {"faq.general.hours\nFAQ.GENERAL.HOURS\nFAQ.general.rules\n",
       {"faq.general.hours", "FAQ.general.rules"}, {}},
      {"!pw\n+123\nFAQ\n", {"FAQ"}, {"!pw", "+123"}},
  };
  for (const auto& c : cases) {
    RequestPlan plan = PlanRequests(c.bytes, true, "FAQ", 10);
    EXPECT_EQ(Names(plan), c.answered) << c.bytes;
    EXPECT_EQ(plan.notOurs, c.notOurs) << c.bytes;
    EXPECT_EQ(plan.notOursCount, c.notOurs.size()) << c.bytes;
  }
  // Names are compared without regard to case and without the words after them, so the second and
  // third lines both repeat the first. In the table above, the spelling that came first is the one
  // kept.
  RequestPlan again = PlanRequests("FAQ\nfaq\nFAQ !pw\n", true, "FAQ", 10);
  EXPECT_EQ(again.repeated, 2u);
}

TEST(RequestPlan, NamesOfOursPastTheLimitAreCountedNotAnswered) {
  std::string bytes;
  // The list holds 40 different names of ours and "FILES" 40 times. With a limit of 3, the other
  // 37 of ours go over it.
  for (int i = 0; i < 40; ++i) bytes += "FAQ.list" + std::to_string(i) + "\r\nFILES\r\n";
  RequestPlan plan = PlanRequests(bytes, true, "FAQ", 3);
  EXPECT_EQ(Names(plan), (Strings{"FAQ.list0", "FAQ.list1", "FAQ.list2"}));
  EXPECT_EQ(plan.overLimitCount, 37u);
  // The counts go on to the end, but the lists kept for the log stop at kMaxLoggedNames, so a long
  // request cannot make them grow without bound.
  EXPECT_EQ(plan.overLimit.size(), kMaxLoggedNames);
  EXPECT_EQ(plan.overLimit.front(), "FAQ.list3");
  EXPECT_EQ(plan.notOursCount, 40u);
  EXPECT_EQ(plan.notOurs.size(), kMaxLoggedNames);
}

TEST(RequestPlan, HostileBytesAreCutCountedAndShownPrintable) {
  std::string huge(3 * 1024 * 1024, 'A');
  using namespace std::string_literals;
  // The s suffix builds the string with its full length; a plain literal would end at the zero
  // byte.
  std::string nul = "FAQ\0.general\r\n"s;
  const struct {
    std::string bytes;
    Strings answered;
    Strings notOurs;
  } cases[] = {
      // A megabyte line is one name too long to be ours, shown cut.
      {"FAQ" + huge + "\nFAQ\n", {"FAQ"},
       {"FAQ" + std::string(kMaxNameLength - 3, 'A') + "..."}},
      {nul + "FAQ.mail\n", {"FAQ.mail"}, {"FAQ?.general"}},
      {"FAQ.gen\x1b[2Jeral\nFAQ.\x07\n\x7f\n", {}, {"FAQ.gen?[2Jeral", "FAQ.?", "?"}},
      {"FAQ.\xff\xfe\n", {"FAQ.\xff\xfe"}, {}},
  };
  // The overlong first line does not harm the one after it: "FAQ" is still answered. Control bytes
  // show as a question mark, while the answered name keeps its bytes \xff\xfe unchanged; only
  // Printable replaces them.
  for (const auto& c : cases) {
    RequestPlan plan = PlanRequests(c.bytes, true, "FAQ", 10);
    EXPECT_EQ(Names(plan), c.answered);
    EXPECT_EQ(plan.notOurs, c.notOurs);
  }
  EXPECT_EQ(Printable("FAQ.\xff\xfe", 10), "FAQ.??");
}

TEST(RequestPlan, TheCutLastLineOfAnUnfinishedListIsNotRead) {
  // The false says the list was not received whole. "FAQ.gen" has no line end and may be the front
  // of a longer name, so it is dropped; the same kind of line counts when the flag is true.
  EXPECT_EQ(Names(PlanRequests("FAQ\r\nFAQ.gen", false, "FAQ", 10)), (Strings{"FAQ"}));
  EXPECT_EQ(Names(PlanRequests("FAQ.general", false, "FAQ", 10)), Strings{});
  EXPECT_EQ(Names(PlanRequests("FAQ.general", true, "FAQ", 10)), (Strings{"FAQ.general"}));
}

TEST(RequestPlan, ThousandsOfNamesInAMegabyteStayWithinTheLimit) {
  std::string bytes;
  while (bytes.size() < kMaxRequestListBytes) bytes += "FAQ.x" + std::to_string(bytes.size()) + "\n";
  // Each name carries the size of the text before it, FAQ.x0 and then FAQ.x7, so no two are equal
  // and none is dropped as a repeat.
  RequestPlan plan = PlanRequests(bytes, true, "FAQ", 100);
  EXPECT_EQ(plan.answers.size(), 100u);
  EXPECT_GT(plan.overLimitCount, 50000u);
  EXPECT_EQ(plan.overLimit.size(), kMaxLoggedNames);
}

}  // namespace
