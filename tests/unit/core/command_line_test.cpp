// The command line as words: host arguments joined by single blanks and split again at runs of
// codes 0 to 32, no quoting, the 255 cut of a word and the dos command tail of 127 characters.
//
// ArgumentCount counts once per process and the word cursor belongs to the process, so every
// case runs in a child process of its own that starts with a fresh command line.
#include "core/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/profile.h"

namespace {

std::string S(const ShortText& t) { return std::string(t.chars, t.length); }

struct Word {
  int n;
  std::string text;
};

// In the child: the command line is the program name and args; the count (unless -1) and then
// the words are checked in the order given. Exits 0 when all match; otherwise 1, saying why.
[[noreturn]] void CheckInChild(const std::vector<std::string>& args, int count,
                               const std::vector<Word>& words) {
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  static char program[] = "quorin";
  argv.push_back(program);
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  HostStartRun(static_cast<int>(argv.size()) - 1, argv.data());
  int wrong = 0;
  if (count >= 0 && ArgumentCount() != count) {
    fprintf(stderr, "ArgumentCount %d, expected %d\n", ArgumentCount(), count);
    ++wrong;
  }
  for (const Word& w : words) {
    std::string got = S(Argument(w.n));
    if (got != w.text) {
      fprintf(stderr, "Argument(%d) '%s' (%zu chars), expected '%s' (%zu chars)\n", w.n,
              got.substr(0, 80).c_str(), got.size(), w.text.substr(0, 80).c_str(),
              w.text.size());
      ++wrong;
    }
  }
  fflush(stderr);
  _exit(wrong == 0 ? 0 : 1);
}

// In the child: counting between reads of the words changes neither.
[[noreturn]] void CountBetweenReadsInChild(const std::vector<std::string>& args) {
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  static char program[] = "quorin";
  argv.push_back(program);
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  HostStartRun(static_cast<int>(argv.size()) - 1, argv.data());
  bool right = S(Argument(2)) == "w2" && ArgumentCount() == 4 && S(Argument(3)) == "w3" &&
               ArgumentCount() == 4 && S(Argument(1)) == "w1" && S(Argument(4)) == "w4";
  _exit(right ? 0 : 1);
}

#define EXPECT_WORDS(args, count, ...) \
  EXPECT_EXIT(CheckInChild(args, count, __VA_ARGS__), ::testing::ExitedWithCode(0), "")

bool DosProfile() { return kCommandTailLimit > 0; }

TEST(CommandLine, WordsAreRunsOfCodesAbove32) {
  using Args = std::vector<std::string>;
  EXPECT_WORDS((Args{"S", "dest.txt", "-S", "LIST"}), 4,
               {{1, "S"}, {2, "dest.txt"}, {3, "-S"}, {4, "LIST"}, {5, ""}});
  // Blanks and tabs inside one host argument split it.
  EXPECT_WORDS((Args{"S  dest.txt\t-S LIST"}), 4,
               {{1, "S"}, {2, "dest.txt"}, {3, "-S"}, {4, "LIST"}});
  EXPECT_WORDS((Args{"  S", "dest.txt\t\t", "\t-S  ", " LIST "}), 4,
               {{1, "S"}, {2, "dest.txt"}, {3, "-S"}, {4, "LIST"}});
  // Quotation marks are ordinary characters.
  EXPECT_WORDS((Args{"\"two words\""}), 2, {{1, "\"two"}, {2, "words\""}});
  EXPECT_WORDS((Args{"'a b'", "\"\""}), 3, {{1, "'a"}, {2, "b'"}, {3, "\"\""}});
  // Every code up to 32 separates; 33 and above, 127 and 128 to 255 included, do not.
  EXPECT_WORDS((Args{"a\x01" "b\x1F" "c\rd\ne"}), 5,
               {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
  EXPECT_WORDS((Args{"!\x7F\x80\xFF~"}), 1, {{1, "!\x7F\x80\xFF~"}});
  // Separate host arguments are joined, never glued together.
  EXPECT_WORDS((Args{"ab", "cd"}), 2, {{1, "ab"}, {2, "cd"}});
}

TEST(CommandLine, NoWords) {
  using Args = std::vector<std::string>;
  EXPECT_WORDS(Args{}, 0, {{1, ""}, {2, ""}});
  EXPECT_WORDS((Args{"", " ", "\t\t", ""}), 0, {{1, ""}});
}

TEST(CommandLine, ArgumentBeyondTheCountIsEmpty) {
  using Args = std::vector<std::string>;
  EXPECT_WORDS((Args{"a", "b"}), 2,
               {{3, ""}, {100, ""}, {-1, ""}, {2, "b"}, {3, ""}, {1, "a"}});
}

TEST(CommandLine, ArgumentZeroIsTheProgramPath) {
  std::string path = S(ProgramPath());
  ASSERT_FALSE(path.empty());
  EXPECT_WORDS((std::vector<std::string>{"a"}), 1, {{0, path}, {1, "a"}, {0, path}});
}

TEST(CommandLine, WordsReadOutOfOrder) {
  using Args = std::vector<std::string>;
  Args args{"w1", "w2  w3", "w4"};
  EXPECT_WORDS(args, -1,
               {{3, "w3"}, {1, "w1"}, {4, "w4"}, {2, "w2"}, {2, "w2"}, {5, ""}, {3, "w3"},
                {4, "w4"}, {1, "w1"}});
  // Counting between the reads does not move the words.
  EXPECT_WORDS(args, -1, {{2, "w2"}, {0, S(ProgramPath())}, {3, "w3"}});
  EXPECT_EXIT(CountBetweenReadsInChild(args), ::testing::ExitedWithCode(0), "");
}

TEST(CommandLine, AVeryLongArgumentKeepsItsFirst255) {
  if (DosProfile()) GTEST_SKIP() << "os2 profile only: the dos command tail is shorter";
  using Args = std::vector<std::string>;
  std::string huge(100000, 'x');
  huge[254] = 'E';  // the last character kept
  huge[255] = 'L';  // the first one lost
  EXPECT_WORDS((Args{huge, "next"}), 2, {{1, huge.substr(0, 255)}, {2, "next"}, {3, ""}});
  EXPECT_WORDS((Args{"first", huge + " inner", "next"}), 4,
               {{2, huge.substr(0, 255)}, {3, "inner"}, {4, "next"}, {1, "first"}});
  // No limit on the joined text in this profile.
  std::string a60(60, 'A'), b60(60, 'B');
  EXPECT_WORDS((Args{a60, b60, "CDEFGHIJ"}), 3, {{3, "CDEFGHIJ"}});
}

TEST(CommandLine, DosCutsTheJoinedTextAt127) {
  if (!DosProfile()) GTEST_SKIP() << "dos profile only";
  ASSERT_EQ(kCommandTailLimit, 127);
  using Args = std::vector<std::string>;
  std::string a60(60, 'A'), b60(60, 'B');
  // 60 + blank + 60 + blank = 122 characters, so 5 of the third word remain.
  EXPECT_WORDS((Args{a60, b60, "CDEFGHIJ"}), 3, {{1, a60}, {2, b60}, {3, "CDEFG"}, {4, ""}});
  // Exactly 127 characters are all kept; a word that starts at character 128 is lost.
  std::string a125(125, 'A');
  EXPECT_WORDS((Args{a125, "B"}), 2, {{1, a125}, {2, "B"}});
  std::string a126(126, 'A');
  EXPECT_WORDS((Args{a126, "B"}), 1, {{1, a126}, {2, ""}});
  // Blanks inside host arguments count toward the 127.
  EXPECT_WORDS((Args{std::string(120, ' ') + "abcdefghij"}), 1, {{1, "abcdefg"}});
  std::string huge(100000, 'x');
  EXPECT_WORDS((Args{huge, "next"}), 1, {{1, huge.substr(0, 127)}, {2, ""}});
}

}  // namespace
