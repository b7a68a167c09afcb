// SkipLinesWithout: the lines it passes over are exactly lines that ReadLine would have given
// and that hold no such byte; where it stops, ReadLine goes on as if it had read them itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/core/test_folder.h"
#include "core/text_file.h"

namespace {

std::string S(const ShortText& t) { return std::string(t.chars, t.length); }

class SkipLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PendingFailure = 0;
    TransferFailed = false;
    std::string folder = MakeTestFolder("qsk");
    ASSERT_FALSE(folder.empty());
    path_ = folder + "/in";
  }

  void TearDown() override {
    CloseFile(*file_);
    PendingFailure = 0;
    std::remove(path_.c_str());
    std::remove(path_.substr(0, path_.size() - 3).c_str());
  }

  void Open(const std::string& bytes) {
    CloseFile(*file_);
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_EQ(OpenRead(*file_, MakeText(path_.c_str())), 0);
  }

  // Every line, read with or without SkipLinesWithout('[') in front of each ReadLine, the way
  // the catalogue reader does: it asks AtEnd again after a skip.
  std::vector<std::string> Lines(const std::string& bytes, bool skip) {
    Open(bytes);
    std::vector<std::string> lines;
    while (!AtEnd(*file_) && lines.size() <= bytes.size()) {
      if (skip) {
        SkipLinesWithout(*file_, '[');
        if (AtEnd(*file_)) break;
      }
      lines.push_back(S(ReadLine(*file_)));
    }
    EXPECT_TRUE(AtEnd(*file_));
    return lines;
  }

  std::unique_ptr<TextFile> file_ = std::make_unique<TextFile>();
  std::string path_;
};

bool HasBracket(const std::string& line) { return line.find('[') != std::string::npos; }

TEST_F(SkipLinesTest, StopsAtTheLineThatHoldsTheByte) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string next;  // the line ReadLine gives after one skip
  };
  const std::vector<Case> cases = {
      {"CR LF lines", "ab\r\ncd\r\n[x] y\r\nz\r\n", "[x] y"},
      {"LF lines, indented", "ab\ncd\n  [x]\n", "  [x]"},
      {"lone CRs", "ab\rcd\r[x]", "[x]"},
      {"not first on its line", "ab\r\ncd x[y\r\n", "cd x[y"},
      {"first line", "[x]\r\nab\r\n", "[x]"},
      {"a 26 ends the skip at its line", "ab\r\ncd\x1a" "ef\r\n[x]\r\n", "cd"},
      {"a 26 at a line start", "ab\r\n\x1a" "cd\r\n[x]\r\n", ""},
      {"last line without a line end stays", "ab\r\ncd", "cd"},
      {"all lines skipped", "ab\r\ncd\r\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.bytes);
    AtEnd(*file_);  // the readers ask first, which fills the buffer
    SkipLinesWithout(*file_, '[');
    EXPECT_EQ(S(ReadLine(*file_)), c.next);
  }
}

TEST_F(SkipLinesTest, ByteBeyondThe255CutKeepsItsLineForReadLine) {
  std::string longLine = std::string(280, 'a') + "[x]";
  Open("ab\r\n" + longLine + "\r\n[y]\r\n");
  AtEnd(*file_);
  SkipLinesWithout(*file_, '[');
  EXPECT_EQ(S(ReadLine(*file_)), longLine.substr(0, 255));
  SkipLinesWithout(*file_, '[');
  EXPECT_EQ(S(ReadLine(*file_)), "[y]");
}

// A CR that is the last byte of the buffer, its LF the first of the next: the pair is still
// one line end, so no empty line appears between them.
TEST_F(SkipLinesTest, CrLfSplitByTheBufferIsOneLineEnd) {
  std::string bytes;
  while (bytes.size() < kTextBufferSize - 41) bytes += "topic  file.txt  a description\r\n";
  std::string last(kTextBufferSize - 1 - bytes.size(), 'd');
  bytes += last + "\r\n[x] y\r\n";
  ASSERT_EQ(bytes[kTextBufferSize - 1], '\r');
  std::vector<std::string> lines = Lines(bytes, true);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], last);
  EXPECT_EQ(lines[lines.size() - 1], "[x] y");
  for (const std::string& line : lines) EXPECT_FALSE(line.empty());
}

// Over generated files, several buffers long, the lines that hold a "[" are the same with and
// without skipping, and what is read after a skip is read in order from the unskipped lines.
TEST_F(SkipLinesTest, SameBracketLinesAsReadingEveryLine) {
  std::mt19937 random(20240611);
  const char alphabet[] = {'a', 'b', ' ', '\t', ']', '[', '\r', '\n', '\r', '\n'};
  for (int round = 0; round < 60; ++round) {
    size_t size = round < 40 ? random() % 400 : kTextBufferSize + random() % (2 * kTextBufferSize);
    unsigned bracketOdds = 2 + random() % 400;  // from crowded to rare
    std::string bytes;
    for (size_t i = 0; i < size; ++i) {
      unsigned pick = random() % 1000;
      if (pick == 0 && round % 3 == 0) {
        bytes += '\x1a';
      } else if (pick % bracketOdds == 1) {
        bytes += '[';
      } else {
        bytes += alphabet[random() % 5 == 0 ? 6 + random() % 4 : random() % 5];
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> every = Lines(bytes, false);
    std::vector<std::string> skipping = Lines(bytes, true);
    std::vector<std::string> bracketEvery, bracketSkipping;
    for (const std::string& line : every) {
      if (HasBracket(line)) bracketEvery.push_back(line);
    }
    for (const std::string& line : skipping) {
      if (HasBracket(line)) bracketSkipping.push_back(line);
    }
    EXPECT_EQ(bracketSkipping, bracketEvery);
    size_t at = 0;
    for (const std::string& line : skipping) {
      while (at < every.size() && every[at] != line) {
        EXPECT_FALSE(HasBracket(every[at])) << "skipped a line that holds a [";
        ++at;
      }
      ASSERT_LT(at, every.size()) << "read a line that ReadLine alone never gives";
      ++at;
    }
  }
}

}  // namespace
