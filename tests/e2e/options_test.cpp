// The options -S and -C of the real program, seen through its answers: L lists the list it
// was given, and the not-found lines show the list name and the topic exactly as they were
// taken from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;

// Feeds tables of command lines to the real program and judges from the answers how -S and -C were
// read. RunCases takes each row through the same steps: a fresh sandbox, the catalogue and
// documents of WriteFourLists, a destination with one line in it, one run, then the checks.
// Expected texts come from constants for lists and documents and from two helpers for the
// not-found lines, which need the name in the upper case the program prints. The test of the dos
// command tail has its own loop, since it needs a catalogue with a 117-character name.
void WriteFourLists(const Sandbox& box) {
  box.WriteCatalogue({"[A] List A", "a1 a1.txt First of A", "[B] List B", "b1 b1.txt First of B",
                      "[GENERAL] General", "intro intro.txt Introduction", "[X] List X",
                      "x1 x1.txt First of X"});
  box.Write("docs/a1.txt", "Alpha\r\n");
  box.Write("docs/intro.txt", "Welcome\r\n");
  box.Write("docs/x1.txt", "Ex\r\n");
}

const std::string kListA = "[A] List A\r\nA1: First of A\r\n";
const std::string kListB = "[B] List B\r\nB1: First of B\r\n";
const std::string kListGeneral = "[GENERAL] General\r\nINTRO: Introduction\r\n";
const std::string kListX = "[X] List X\r\nX1: First of X\r\n";
const std::string kAll = "[A] List A\r\n[B] List B\r\n[GENERAL] General\r\n[X] List X\r\n";
const std::string kDocA1 = "A1: First of A\r\n--------------------\r\nAlpha\r\n";
const std::string kDocIntro = "INTRO: Introduction\r\n--------------------\r\nWelcome\r\n";
const std::string kDocX1 = "X1: First of X\r\n--------------------\r\nEx\r\n";

std::string ListNotFound(const std::string& name) { return "FAQ List [" + name + "] not found\r\n"; }
std::string TopicNotFound(const std::string& name) { return "Topic '" + name + "' not found!\r\n"; }

struct Case {
  Args args;
  std::string answer;
};

// Each case in its own sandbox; the destination starts with a line that must stay first.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sandbox box;
    WriteFourLists(box);
    std::string after;
    RunResult r = box.RunInto("dest", "prior\r\n", c.args, &after);
    // A list or topic that is not found is a normal answer: the run still exits with 0, prints
    // nothing, and writes the line after the prior text.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, "prior\r\n" + c.answer);
  }
}

}  // namespace

// The last value wins, and an option directly after another is not taken as its value: -S -s B
// gives B. A -S at the end leaves the earlier A in place. Joined forms such as -SGENERAL are not
// options, while --S is an ordinary value.
TEST(Options, ListNameFromTheOptionsOfL) {
  // In the last row { and the backtick are the ASCII neighbours of z and a, so a range one too
  // wide would change them.
  RunCases({
      {{"L", "dest"}, ListNotFound("")},
      {{"L", "dest", "-S", "A"}, kListA},
      {{"L", "dest", "-s", "b"}, kListB},
      {{"L", "dest", "-S", "general"}, kListGeneral},
      {{"L", "dest", "-S", "GeNeRaL"}, kListGeneral},
      {{"L", "dest", "-S", "A", "-S", "B"}, kListB},
      {{"L", "dest", "-S", "-s", "B"}, kListB},
      {{"L", "dest", "-S", "A", "-S"}, kListA},
      {{"L", "dest", "-S"}, ListNotFound("")},
      {{"L", "dest", "-SGENERAL"}, ListNotFound("")},
      {{"L", "dest", "GENERAL"}, ListNotFound("")},
      {{"L", "dest", "GENERAL", "-S", "B", "X"}, kListB},
      {{"L", "dest", "-S", "--S"}, ListNotFound("--S")},
      {{"L", "dest", "-S", "nope"}, ListNotFound("NOPE")},
      // Only a to z are upper-cased.
      {{"L", "dest", "-S", "a-\xe4\xff{`"}, ListNotFound("A-\xe4\xff{`")},
  });
}

// For L the value of -C names the list, and wins over -S.
TEST(Options, TopicOptionNamesTheListForL) {
  // A -C without a value leaves the choice to -S, but a -C whose value matches no list does not:
  // -S A -C nope reports NOPE.
  RunCases({
      {{"L", "dest", "-c", "x"}, kListX},
      {{"L", "dest", "-S", "A", "-C", "B"}, kListB},
      {{"L", "dest", "-C", "B", "-S", "A"}, kListB},
      {{"L", "dest", "-S", "A", "-C", "nope"}, ListNotFound("NOPE")},
      {{"L", "dest", "-S", "-C", "X"}, kListX},
      {{"L", "dest", "-C", "-S", "A"}, kListA},
      {{"L", "dest", "-S", "A", "-C"}, kListA},
  });
}

// The list is looked up before the topic, so -C a1 alone reports the empty list name, unlike L,
// where -C names the list. The topic is searched in that list alone: b1 exists under B, yet asking
// for it under A gives Topic 'B1' not found.
TEST(Options, ListNameAndTopicFromTheOptionsOfS) {
  RunCases({
      {{"S", "dest", "-S", "a", "-C", "a1"}, kDocA1},
      {{"S", "dest", "-c", "a1", "-s", "a"}, kDocA1},
      {{"S", "dest", "-S", "general", "-c", "INTRO"}, kDocIntro},
      {{"S", "dest", "-S", "X", "-S", "A", "-C", "a1"}, kDocA1},
      {{"S", "dest", "-C", "q", "-C", "a1", "-S", "A"}, kDocA1},
      {{"S", "dest", "-C", "-C", "-S", "-S", "A", "-C", "a1"}, kDocA1},
      {{"S", "dest", "-S", "x", "junk", "-C", "x1", "more"}, kDocX1},
      {{"S", "dest", "-S", "A", "-S", "B"}, TopicNotFound("")},
      {{"S", "dest", "-S", "-C", "X"}, ListNotFound("")},
      {{"S", "dest", "-C", "-S", "A"}, TopicNotFound("")},
      {{"S", "dest", "-S", "A", "-C"}, TopicNotFound("")},
      {{"S", "dest", "-S"}, ListNotFound("")},
      {{"S", "dest", "-SGENERAL"}, ListNotFound("")},
      {{"S", "dest", "-SGENERAL", "-CINTRO"}, ListNotFound("")},
      {{"S", "dest", "GENERAL", "INTRO"}, ListNotFound("")},
      {{"S", "dest", "-C", "a1"}, ListNotFound("")},
      {{"S", "dest", "-S", "a", "-C", "zz"}, TopicNotFound("ZZ")},
      {{"S", "dest", "-S", "A", "-C", "b1"}, TopicNotFound("B1")},
      {{"S", "dest", "-S", "nope", "-C", "a1"}, ListNotFound("NOPE")},
  });
}

TEST(Options, CommandFReadsNoOptions) {
  RunCases({
      {{"F", "dest", "-S", "A"}, kAll},
      {{"F", "dest", "-C", "B"}, kAll},
      {{"F", "dest", "-S"}, kAll},
      {{"F", "dest", "-S", "A", "-C", "a1", "junk"}, kAll},
  });
}

// Words are split at blanks and control characters wherever they are, also inside one
// argument the caller handed over; quotation marks are ordinary characters.
TEST(Options, WordsSplitAtBlanksInsideArgumentsAndQuotesAreOrdinary) {
  // The row with the single argument L dest -S a still makes four words, and empty or blank
  // arguments make none. A quoted "my list" is cut at its blank, so the value is "my with its
  // quotation mark and the rest is a stray word. In \x01x the hex escape ends before x, which is
  // no hex digit.
  RunCases({
      {{"L", "dest", "-S\tb"}, kListB},
      {{"L", "dest", "-S b"}, kListB},
      {{"L", "dest", "-S\n\x01x"}, kListX},
      {{"L dest -S a"}, kListA},
      {{"L\tdest", "-C  general"}, kListGeneral},
      {{"L", "", "dest", " ", "-S", "\t", "a"}, kListA},
      {{"S", "dest", "-S a -C", "a1"}, kDocA1},
      {{"L", "dest", "-S", "\"A\""}, ListNotFound("\"A\"")},
      {{"L", "dest", "-S", "\"my list\""}, ListNotFound("\"MY")},
      {{"L", "dest", "-S", "\"b", "a\""}, ListNotFound("\"B")},
      {{"L", "dest", "-S", "'a'"}, ListNotFound("'A'")},
  });
}

TEST(Options, LastOfThousandsOfRepeatedOptionsWins) {
  if (kCommandTailLimit > 0) GTEST_SKIP() << "the dos command tail keeps only its first characters";
  Args listArgs = {"L", "dest"};
  for (int i = 0; i < 3000; ++i) {
    // The names list0 to list2999 match nothing, so a run that lost the final pair would answer
    // with a not-found line.
    listArgs.push_back(i % 2 ? "-S" : "-s");
    listArgs.push_back("list");
    listArgs.back() += std::to_string(i);
  }
  listArgs.insert(listArgs.end(), {"-S", "b"});
  Args topicArgs = {"S", "dest", "-S", "a"};
  for (int i = 0; i < 3000; ++i) {
    topicArgs.insert(topicArgs.end(), {"-C", "t"});
    topicArgs.back() += std::to_string(i);
  }
  topicArgs.insert(topicArgs.end(), {"-C", "a1"});
  Args lastIsUnknown = topicArgs;
  lastIsUnknown.back() = "t0";
  RunCases({
      {listArgs, kListB},
      {topicArgs, kDocA1},
      {lastIsUnknown, TopicNotFound("T0")},
  });
}

// A value keeps its first 255 characters; the dos command tail holds fewer.
TEST(Options, HugeArgumentIsCutInTheNotFoundLines) {
  const std::string huge(100000, 'q');
  // before counts the characters ahead of the value and must not exceed the limit, or the unsigned
  // subtraction wraps. "L dest -S " takes 10, which leaves 127 - 10 = 117 in the dos profile; "S
  // dest -S a -C " takes 15, which leaves 112.
  auto kept = [](size_t before) {
    size_t keep = 255;
    if (kCommandTailLimit > 0 && static_cast<size_t>(kCommandTailLimit) - before < keep) {
      keep = static_cast<size_t>(kCommandTailLimit) - before;
    }
    return keep;
  };
  RunCases({
      {{"L", "dest", "-S", huge}, ListNotFound(std::string(kept(10), 'Q'))},
      {{"S", "dest", "-S", huge, "-C", "a1"}, ListNotFound(std::string(kept(10), 'Q'))},
      {{"S", "dest", "-S", "a", "-C", huge}, TopicNotFound(std::string(kept(15), 'Q'))},
  });
}

// The dos profile sees only the first 127 characters of the joined arguments.
TEST(Options, DosCommandTailKeepsItsFirstCharacters) {
  if (kCommandTailLimit == 0) GTEST_SKIP() << "only the dos profile cuts the command tail";
  ASSERT_EQ(kCommandTailLimit, 127);
  const std::string longName(117, 'N');  // "L dest -S " and this fill the tail exactly
  // A filler of n characters after "L dest " puts a following "-S" at position n + 9.
  auto filler = [](size_t n) { return std::string(n, 'f'); };
  struct TailCase {
    Args args;
    std::string answer;
  };
  // filler(114) puts -S at 123 and 124 and bXY from 126, so only bX survives. With 116 the tail
  // ends at the blank after -S, with 117 at the S itself, and with 119 before -S begins. With 113
  // the b lies at 125 and fits.
  const std::vector<TailCase> cases = {
      {{"L", "dest", "-S", longName}, "[" + longName + "] Long\r\n"},
      {{"L", "dest", "-S", longName + "Z"}, "[" + longName + "] Long\r\n"},
      {{"L", "dest", "-S", longName + "ZZZZZ"}, "[" + longName + "] Long\r\n"},
      {{"L", "dest", filler(114), "-S", "bXY"}, ListNotFound("BX")},
      {{"L", "dest", filler(116), "-S", "b"}, ListNotFound("")},
      {{"L", "dest", filler(117), "-S", "b"}, ListNotFound("")},
      {{"L", "dest", filler(119), "-S", "b"}, ListNotFound("")},
      {{"L", "dest", filler(113), "-S", "b"}, "[B] List B\r\n"},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sandbox box;
    box.WriteCatalogue({"[" + longName + "] Long", "[B] List B"});
    std::string after;
    RunResult r = box.RunInto("dest", "", c.args, &after);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(after, c.answer);
  }
}
