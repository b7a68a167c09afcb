// Request lines: which lines of a subject and a text are requests, the limit per message, and
// the words each request hands to quorin.
#include "robot/request_line.h"

#include "robot/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces a list to the text of its requests, so that a whole result can be compared in one step.
std::vector<std::string> Lines(const RequestList& list) {
  std::vector<std::string> lines;
  for (const RequestLine& r : list.requests) lines.push_back(r.line);
  return lines;
}

using Strings = std::vector<std::string>;

TEST(RequestLines, SubjectFirstThenEachTextLineWhoseFirstWordIsACommand) {
  // The first word must be a command as a whole: "Send", "SEND" and "FAQ" begin with a command
  // letter but are no requests. Blanks and tabs before the command are dropped, while the case of
  // the words stays as written.
  RequestList list = ReadRequestLines(
      "S general hours",
      "\x01" "MSGID: 2:5020/1 12345678\rHello robot,\r   l mail\r\tF\rhelp\r"
      "Send me the rules\rS\r  s -S general -C rules\rSEND general\rFAQ\r",
      20);
  EXPECT_EQ(Lines(list), (Strings{"S general hours", "l mail", "F", "help", "S",
                                  "s -S general -C rules"}));
  EXPECT_EQ(list.notAnswered, 0u);
  EXPECT_EQ(list.requests[1].kind, RequestKind::kTopics);
  EXPECT_EQ(list.requests[2].kind, RequestKind::kCatalogue);
  EXPECT_EQ(list.requests[3].kind, RequestKind::kHelp);
  EXPECT_EQ(list.requests[4].kind, RequestKind::kDocument);
}

TEST(RequestLines, KludgesSeenByAndEverythingFromTheTearOrOriginLineOnArePassedOver) {
  // A kludge or SEEN-BY line costs only itself, while a tear or origin line ends the reading. A
  // tear line is "---" alone or followed by a blank, so the ten dashes do not count and the
  // request after them is taken.
  const struct {
    const char* text;
    Strings lines;
  } cases[] = {
      {"\x01" "S kludge line\rF\r", {"F"}},
      {"SEEN-BY: 5020/1 S\rF\r", {"F"}},
      {"F\r---\rS after tear\r", {"F"}},
      {"F\r--- GoldED+ 1.1.5\rS after tear\r", {"F"}},
      {"F\r----------\rS after dashes\r", {"F", "S after dashes"}},
      {"F\r * Origin: Harbour Light (2:5020/1)\rL after origin\r", {"F"}},
      {"F\nL mail\nS a b\n", {"F", "L mail", "S a b"}},
      {"F\r\nL mail\r\n", {"F", "L mail"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(ReadRequestLines("", c.text, 20)), c.lines) << c.text;
  }
}

TEST(RequestLines, NoRequestLineGivesAnEmptyList) {
  // A subject that is no request is not counted as unanswered either.
  RequestList list = ReadRequestLines("Hello", "Please send me your lists.\rThanks\r", 20);
  EXPECT_TRUE(list.requests.empty());
  EXPECT_EQ(list.notAnswered, 0u);
}

TEST(RequestLines, OnlyTheFirstLimitLinesAreTakenAndTheRestCounted) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "S list topic" + std::to_string(i) + "\r";
  RequestList list = ReadRequestLines("F", text, 20);
  ASSERT_EQ(list.requests.size(), 20u);
  EXPECT_EQ(list.requests[0].line, "F");
  EXPECT_EQ(list.requests[19].line, "S list topic18");
  // The subject uses one of the 20 places, so topics 0 to 18 fill the other 19. The remaining 9981
  // lines are only counted, not kept.
  EXPECT_EQ(list.notAnswered, 10000u - 19u);
}

TEST(QuorinWords, EachRequestBecomesSeparateArgumentsAfterTheDestination) {
  // Plain words get their options by position: the first becomes -S, the second -C, and later ones
  // are dropped. A line that brings its own options keeps them as written, in order and case. HELP
  // maps to the catalogue command F.
  const struct {
    const char* line;
    Strings args;
  } cases[] = {
      {"F", {"F", "/t/a"}},
      {"f extra words", {"F", "/t/a"}},
      {"HELP", {"F", "/t/a"}},
      {"L mail", {"L", "/t/a", "-S", "mail"}},
      {"l", {"L", "/t/a"}},
      {"S general hours", {"S", "/t/a", "-S", "general", "-C", "hours"}},
      {"S general", {"S", "/t/a", "-S", "general"}},
      {"S general hours and more", {"S", "/t/a", "-S", "general", "-C", "hours"}},
      {"S -S general -C hours", {"S", "/t/a", "-S", "general", "-C", "hours"}},
      {"s -c hours -s general", {"S", "/t/a", "-c", "hours", "-s", "general"}},
      {"L -C mail", {"L", "/t/a", "-C", "mail"}},
      // Words that would mean something to a shell are only words.
      {"S ;rm$(x) `id`|>/etc/x", {"S", "/t/a", "-S", ";rm$(x)", "-C", "`id`|>/etc/x"}},
      {"S ../../etc passwd", {"S", "/t/a", "-S", "../../etc", "-C", "passwd"}},
  };
  for (const auto& c : cases) {
    RequestList list = ReadRequestLines(c.line, "", 20);
    ASSERT_EQ(list.requests.size(), 1u) << c.line;
    // Comparing the vector shows that each word remains one argument: characters special to a
    // shell neither split a word nor join two.
    EXPECT_EQ(QuorinArguments(list.requests[0], "/t/a"), c.args) << c.line;
  }
}

TEST(QuorinWords, ALineOfManyWordsHandsOnAFewOfThem) {
  std::string line = "S";
  // The line has 2000 words after its command, yet at most 10 arguments may result, so a message
  // cannot make the argument list grow.
  for (int i = 0; i < 1000; ++i) line += " -S w" + std::to_string(i);
  RequestList list = ReadRequestLines(line, "", 20);
  ASSERT_EQ(list.requests.size(), 1u);
  EXPECT_LE(QuorinArguments(list.requests[0], "/t/a").size(), 10u);
}

TEST(QuorinWords, EachWordIsCutToWhatQuorinKeepsAndTheQuoteShowsWhatWasAnswered) {
  std::string word(100000, 'w');
  RequestList list = ReadRequestLines("", "S " + word + "\t" + word + "\r", 20);
  ASSERT_EQ(list.requests.size(), 1u);
  // Six arguments are expected: the command, the destination, then -S and -C each with its word.
  // The words are therefore at 3 and 5, both cut to kMaxRequestWord.
  Strings args = QuorinArguments(list.requests[0], "/t/a");
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[3], std::string(kMaxRequestWord, 'w'));
  EXPECT_EQ(args[5], std::string(kMaxRequestWord, 'w'));
  // Control characters become blanks one for one, so two of them leave two blanks between the
  // words; those before the command disappear.
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"\tL\ttosser", "L tosser"},
      {"S\x0bgeneral\x1f\x1fhours", "S general  hours"},
      {"F", "F"},
  };
  for (const auto& c : cases) {
    RequestList one = ReadRequestLines("", std::string(c.line) + "\r", 20);
    ASSERT_EQ(one.requests.size(), 1u) << c.line;
    EXPECT_EQ(AnsweredLine(one.requests[0]), c.shown);
  }
}

// An echo service sends the help text back unquoted: it must ask nothing.
TEST(RequestLines, NoLineOfTheHelpTextIsARequest) {
  std::string help = HelpText("FAQ", "2:5020/2", 20);
  EXPECT_TRUE(ReadRequestLines("", help, 20).requests.empty()) << help;
  // Also guards the check above, which an empty help text would pass.
  EXPECT_NE(help.find("in the text of the message"), std::string::npos);
}

}  // namespace
