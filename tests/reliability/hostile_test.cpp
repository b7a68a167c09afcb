// Hostile requests to the real program: very long names, every byte value in names, options
// repeated thousands of times, a catalogue of ten million lines, lines of 10 MiB in the control
// file and in a document. Each is answered by the usual rules, in little memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/e2e/harness.h"
#include "tests/reliability/spawn.h"

namespace {

// Peak memory a run may take, whatever its input.
constexpr long kPeakLimitKiB = 8 * 1024;

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// The list that L looks for, by the word and option rules: the arguments joined by blanks (cut
// to the command tail's limit where the profile has one), split at runs of codes 0 to 32, "-S"
// or "-C" awaiting the next word that is not an option, each word cut at 255; for L the value
// of "-C", when there is one, names the list.
std::string ExpectedListName(const std::vector<std::string>& args) {
  std::string tail;
  for (size_t i = 0; i < args.size(); ++i) tail += (i ? " " : "") + args[i];
  if (kCommandTailLimit > 0 && tail.size() > static_cast<size_t>(kCommandTailLimit)) {
    tail.resize(kCommandTailLimit);
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : tail + " ") {
    if (static_cast<unsigned char>(c) <= 32) {
      if (!word.empty()) words.push_back(Upper(word.substr(0, 255)));
      word.clear();
    } else {
      word += c;
    }
  }
  std::string list, topic;
  int waiting = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "-S") {
      waiting = 1;
    } else if (words[i] == "-C") {
      waiting = 2;
    } else {
      if (waiting == 1) list = words[i];
      if (waiting == 2) topic = words[i];
      waiting = 0;
    }
  }
  return topic.empty() ? list : topic;
}

void ExpectSmall(const SpawnResult& r, const char* what) {
#if defined(QUORIN_SANITIZED)
  (void)r;
  (void)what;  // the sanitizers' shadow memory says nothing about the program's own needs
#else
  EXPECT_LT(r.peakKiB, kPeakLimitKiB) << what;
  std::printf("peak memory %s: %ld KiB\n", what, r.peakKiB);
#endif
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override { box_.Write("dest.txt", ""); }

  // Runs command L or S with the words after the destination; returns what was appended.
  std::string Ask(const std::vector<std::string>& words, SpawnResult* result = nullptr) {
    box_.Write("dest.txt", "");
    std::vector<std::string> args = {words[0], box_.Path("dest.txt")};
    args.insert(args.end(), words.begin() + 1, words.end());
    SpawnOptions options;
    options.workingFolder = box_.folder();
    options.measurePeak = result != nullptr;
    SpawnResult r = Spawn(box_.program(), args, options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (result) *result = r;
    return box_.Read("dest.txt");
  }

  std::string NotFound(const std::vector<std::string>& words) {
    std::vector<std::string> args = {words[0], box_.Path("dest.txt")};
    args.insert(args.end(), words.begin() + 1, words.end());
    return "FAQ List [" + ExpectedListName(args) + "] not found\r\n";
  }

  Sandbox box_;
};

TEST_F(Hostile, LongListNamesAreCutAt255InTheAnswer) {
  box_.WriteCatalogue({"[faq] Questions"});
  for (size_t length : {255u, 256u, 100000u}) {
    SCOPED_TRACE(length);
    std::string name(length, 'n');
    std::vector<std::string> words = {"L", "-S", name};
    EXPECT_EQ(Ask(words), NotFound(words));
    words = {"S", "-S", "faq", "-C", name};
    std::string want = "Topic '" + Upper(name.substr(0, 255)) + "' not found!\r\n";
    if (kCommandTailLimit > 0) {  // the topic is cut with the command tail
      std::string tail = "S " + box_.Path("dest.txt") + " -S faq -C " + name;
      want = "Topic '" + Upper(tail.substr(0, kCommandTailLimit).substr(tail.rfind(' ') + 1)) +
             "' not found!\r\n";
    }
    EXPECT_EQ(Ask(words), want);
  }
}

TEST_F(Hostile, ListNameOfTheLongestPossibleHeadingIsFound) {
  std::string name(253, 'q');  // "[" + 253 + "]" fills a control-file line of 255
  box_.WriteCatalogue({"[" + name + "] cut off", "t t.txt A topic"});
  std::vector<std::string> words = {"L", "-S", name};
  if (kCommandTailLimit > 0) GTEST_SKIP() << "the command tail cannot carry a 253-character name";
  const std::string upper = Upper(name);
  EXPECT_EQ(Ask(words), CrLf({"[" + upper + "]", "T: A topic"}));
}

TEST_F(Hostile, EveryByteValueInNames) {
  // Bytes 33 to 255 but "]" make one list name; the request in lower case finds it.
  std::string name;
  for (int c = 33; c <= 255; ++c) {
    if (c != ']') name += static_cast<char>(c);
  }
  box_.WriteCatalogue({"[" + name + "] All bytes", "topic t.txt d"});
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (kCommandTailLimit == 0) {
    const std::string upper = Upper(name);
    EXPECT_EQ(Ask({"L", "-S", lower}), CrLf({"[" + upper + "] All bytes", "TOPIC: d"}));
  }
  // All of 1 to 255 in one argument: 1 to 32 separate words, so the name is 33 to 255.
  std::string every;
  for (int c = 1; c <= 255; ++c) every += static_cast<char>(c);
  std::vector<std::string> words = {"L", "-S", every};
  EXPECT_EQ(Ask(words), NotFound(words));
  // Each of the bytes 1 to 32 splits "-S" from the list name inside one argument.
  box_.WriteCatalogue({"[faq] Questions", "help help.txt How to ask"});
  for (int c = 1; c <= 32; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Ask({"L", std::string("-S") + static_cast<char>(c) + "faq"}),
              CrLf({"[FAQ] Questions", "HELP: How to ask"}));
  }
}

TEST_F(Hostile, OptionsRepeatedThousandsOfTimes) {
  box_.WriteCatalogue({"[faq] Questions", "help help.txt How to ask"});
  std::vector<std::string> words = {"L"};
  for (int i = 0; i < 5000; ++i) {
    words.push_back(i % 2 ? "-s" : "-S");
    words.push_back("list" + std::to_string(i));
    words.push_back("-C");  // a later option takes over from one still waiting
    words.push_back("-S");
  }
  words.push_back("faq");
  SpawnResult r;
  std::string got = Ask(words, &r);
  if (kCommandTailLimit == 0) {
    EXPECT_EQ(got, CrLf({"[FAQ] Questions", "HELP: How to ask"}));
  } else {
    EXPECT_EQ(got, NotFound(words));
  }
  ExpectSmall(r, "with 20001 option words");
}

// Writes a control file of `lines` catalogue lines through a large buffer.
void WriteHugeCatalogue(const Sandbox& box, long lines) {
  FILE* out = std::fopen(box.Path("quorin.Ctl").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::string text = "MAILPATH " + box.folder() + "/mail/\r\nBASEPATH " + box.folder() +
                     "/docs/\r\n[first] The first list\r\n";
  std::fwrite(text.data(), 1, text.size(), out);
  std::string chunk;
  for (long i = 0; i < lines - 4; ++i) {
    chunk += (i % 1000 == 999) ? "; a comment\n" : "t f.txt d\r\n";
    if (chunk.size() > (1 << 20)) {
      std::fwrite(chunk.data(), 1, chunk.size(), out);
      chunk.clear();
    }
  }
  chunk += "[last] The last list\r\nend end.txt The end\r\n";
  std::fwrite(chunk.data(), 1, chunk.size(), out);
  ASSERT_EQ(std::fclose(out), 0);
}

TEST_F(Hostile, CatalogueOfTenMillionLines) {
  WriteHugeCatalogue(box_, 10000000);
  struct stat info;
  ASSERT_EQ(stat(box_.Path("quorin.Ctl").c_str(), &info), 0);
  ASSERT_GT(info.st_size, 100000000) << "the catalogue was not written whole";
  box_.MakeFolder("docs");
  box_.Write("docs/end.txt", "The end.\r\n");
  SpawnResult r;
  EXPECT_EQ(Ask({"F"}, &r), CrLf({"[FIRST] The first list", "[LAST] The last list"}));
  ExpectSmall(r, "F over 10 million lines");
  EXPECT_EQ(Ask({"L", "-S", "last"}, &r), CrLf({"[LAST] The last list", "END: The end"}));
  ExpectSmall(r, "L over 10 million lines");
  EXPECT_EQ(Ask({"S", "-S", "last", "-C", "end"}, &r),
            CrLf({"END: The end", "--------------------", "The end."}));
  ExpectSmall(r, "S over 10 million lines");
  std::remove(box_.Path("quorin.Ctl").c_str());
}

TEST_F(Hostile, LinesOfTenMebibytes) {
  const std::string huge(10 << 20, 'x');
  // In the settings region, in the catalogue, and last without a line end.
  box_.MakeFolder("docs");
  box_.WriteControl("; " + huge + "\r\nMAILPATH " + box_.folder() + "/mail/\r\nBASEPATH " +
                    box_.folder() + "/docs/\r\n[faq] Questions\r\nbig big.txt " + huge +
                    "\r\nnext next.txt Next\r\n" + huge);
  box_.Write("docs/big.txt", "before\r\n" + huge + "\r\nafter");
  SpawnResult r;
  // Control-file lines are cut at 255 before they are read as entries: "big big.txt " and 243
  // characters of the description remain. The last line is a topic of 255 characters, whose
  // display line is the cut topic alone.
  std::string display = "BIG: " + huge.substr(0, 255 - 12);
  EXPECT_EQ(Ask({"L", "-S", "faq"}, &r),
            CrLf({"[FAQ] Questions", display, "NEXT: Next", std::string(255, 'X')}));
  ExpectSmall(r, "L with 10 MiB control lines");
  // A document line is copied whole, however long.
  std::string got = Ask({"S", "-S", "faq", "-C", "big"}, &r);
  EXPECT_TRUE(got == CrLf({display, "--------------------", "before", huge, "after"}));
  ExpectSmall(r, "S of a document with a 10 MiB line");
}

}  // namespace
