// TextFile over real files: where lines end when reading, the character 26, the 255 cut,
// appending after a character 26, the document copy, and the pending failure.
#include "core/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/unit/core/test_folder.h"

namespace {

// The length is passed along, so a zero byte inside a line stays in the string. Building it from
// the characters alone would stop at the first zero.
std::string S(const ShortText& t) { return std::string(t.chars, t.length); }
ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }

// Makes bytes readable in failure messages: CR, LF and 26 get names, other bytes outside 32 to 126
// become their decimal value, so byte 255 shows as <255>. The loop takes unsigned char because a
// signed one would turn 255 into -1.
std::string Show(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 13) {
      out += "<CR>";
    } else if (c == 10) {
      out += "<LF>";
    } else if (c == 26) {
      out += "<26>";
    } else if (c < 32 || c > 126) {
      out += '<';
      out += std::to_string(c);
      out += '>';
    } else {
      out += static_cast<char>(c);
    }
  }
  // The cut counts characters of the shown text, not input bytes: one LF already takes four of the
  // 400.
  return out.size() > 400 ? out.substr(0, 400) + "..." : out;
}

bool IsBreak(char c) { return c == 13 || c == 10 || c == 26; }

// The lines a reader finds in the bytes, worked out one byte at a time: a line ends at a CR
// (with a LF after it), at a lone LF, in front of a 26 or at the end; keep characters stay.
std::vector<std::string> ModelLines(const std::string& b, size_t keep) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // Each pass takes one line and its end, so bytes that stop right after a line end give no extra
  // empty line: "AB\r\n" is one line, while "\r\n" alone is one empty line. A 26 at the start of a
  // line stops the loop before a line is added.
  while (pos < b.size() && b[pos] != 26) {
    std::string line;
    while (pos < b.size() && !IsBreak(b[pos]) && line.size() < keep) line += b[pos++];
    while (pos < b.size() && !IsBreak(b[pos])) ++pos;
    // A 26 is left in place, so the loop test above sees it and stops. Consuming it here would let
    // the model read on into the bytes behind it.
    if (pos < b.size() && b[pos] != 26) {
      char c = b[pos++];
      // Only a LF directly after a CR belongs to the same line end. "\r\r\n" is therefore two
      // ends, and so is "\n\r", where the LF ends one line and the CR the next.
      if (c == 13 && pos < b.size() && b[pos] == 10) ++pos;
    }
    lines.push_back(line);
  }
  return lines;
}

// What the document copy makes of the bytes: every line whole, each ended with CR LF.
std::string ModelCopy(const std::string& bytes) {
  std::string out;
  // With npos as the limit no line is cut, unlike the 255 the ReadLine tests pass in. A last line
  // without an end still gets CR LF here.
  for (const std::string& line : ModelLines(bytes, std::string::npos)) out += line + "\r\n";
  return out;
}

// Gives each test its own folder, three closed files and cleared failure state. The helpers write
// the input bytes, drive TextFile over them and hand back the result for comparison.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // PendingFailure and TransferFailed are shared by all TextFile objects, so a value left by an
    // earlier test would change what reads and writes do in this one.
    PendingFailure = 0;
    TransferFailed = false;
    folder_ = MakeTestFolder("qtf");
    // A fatal failure in SetUp keeps the test body from running, so no test works with paths built
    // on an empty folder name.
    ASSERT_FALSE(folder_.empty());
  }

  void TearDown() override {
    // Closing comes first because it can still write buffered bytes, which needs the folder in
    // place and may set the failure flags again. Many tests never open some of these files, so
    // CloseFile has to accept a closed one.
    CloseFile(*a_);
    CloseFile(*b_);
    CloseFile(*c_);
    PendingFailure = 0;
    TransferFailed = false;
    // With the error_code overload a failed removal becomes a test failure with a message instead
    // of an exception.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    ASSERT_FALSE(error) << error.message();
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the CR, LF and 26 bytes exactly as given. Truncating lets the helpers
    // reuse the names "in", "src" and "dst" many times within one test.
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // A missing file gives an empty string just as an empty file does, so tests that care about
    // the difference ask Exists.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Exists(const std::string& name) const {
    struct stat info;
    return stat(Path(name).c_str(), &info) == 0;
  }

  // Every line of the bytes as ReadLine gives them, reading while AtEnd is false.
  std::vector<std::string> ReadLines(const std::string& bytes) {
    Write("in", bytes);
    EXPECT_EQ(OpenRead(*a_, T(Path("in"))), 0);
    std::vector<std::string> lines;
    while (!AtEnd(*a_)) {
      lines.push_back(S(ReadLine(*a_)));
      // Each line takes at least one byte from the file, so a correct reader cannot give more
      // lines than there are bytes. Past that count the loop gives up and lets the comparison fail
      // instead of hanging.
      if (lines.size() > bytes.size() + 1) break;  // a reader that never ends
    }
    // At the end, further reads give nothing and the end stays.
    EXPECT_EQ(S(ReadLine(*a_)), "");
    EXPECT_TRUE(AtEnd(*a_));
    CloseFile(*a_);
    return lines;
  }

  // The bytes the document copy appends to an empty file.
  std::string Copy(const std::string& bytes) {
    Write("src", bytes);
    // OpenAppend does not create a file, so the target has to exist before it is opened.
    Write("dst", "");
    EXPECT_EQ(OpenRead(*a_, T(Path("src"))), 0);
    EXPECT_EQ(OpenAppend(*b_, T(Path("dst"))), 0);
    CopyLines(*a_, *b_);
    CloseFile(*a_);
    // The target is closed before it is read back, since bytes may still be waiting in its buffer
    // until then.
    CloseFile(*b_);
    EXPECT_EQ(PendingFailure, 0);
    EXPECT_FALSE(TransferFailed);
    return Read("dst");
  }

  // The file after OpenAppend and one WriteLine of NEW.
  std::string AppendNew(const std::string& before) {
    // The bytes before the append decide the result: a 26 among the last 128 is cut off with
    // everything after it, and NEW goes in at that place.
    Write("dst", before);
    EXPECT_EQ(OpenAppend(*b_, T(Path("dst"))), 0);
    WriteLine(*b_, T("NEW"));
    CloseFile(*b_);
    return Read("dst");
  }

  // Set by SetUp and removed with its contents by TearDown; Path puts it in front of each name.
  std::string folder_;
  // In these tests a_ is only ever opened for reading, b_ is the usual append target, and c_ is
  // opened only on /dev/full.
  std::unique_ptr<TextFile> a_ = std::make_unique<TextFile>();
  std::unique_ptr<TextFile> b_ = std::make_unique<TextFile>();
  std::unique_ptr<TextFile> c_ = std::make_unique<TextFile>();
};

using Lines = std::vector<std::string>;

// The byte strings are split after \x1A because a hex escape takes as many hex digits as follow:
// "\x1ACD" would be one oversized escape, not a 26 and the letters CD.
TEST_F(TextFileTest, ReadLineEnds) {
  const std::string a255(255, 'a');
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"AB\r\nCD\r\n", {"AB", "CD"}},
      {"AB\rCD", {"AB", "CD"}},
      // A lone LF ends a line on this host.
      {"AB\nCD\r\n", {"AB", "CD"}},
      {"AB\n\nCD", {"AB", "", "CD"}},
      {"AB\n\rCD", {"AB", "", "CD"}},
      {"AB\r\r\nCD", {"AB", "", "CD"}},
      {"AB\r\n\r\nCD", {"AB", "", "CD"}},
      {"AB\r\nCD", {"AB", "CD"}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"\n", {""}},
      {"", {}},
      {"AB\x1A" "CD\r\n", {"AB"}},
      {"\x1A" "AB", {}},
      {"AB\r\n\x1A" "CD", {"AB"}},
      {"AB\r\x1A" "CD", {"AB"}},
      {std::string("A\0B\xFF\r\n\xFF\xFE\x01", 9), {std::string("A\0B\xFF", 4), "\xFF\xFE\x01"}},
      {std::string(300, 'a') + "\r\nnext\r\n", {a255, "next"}},
      {std::string(300, 'a') + "\nnext", {a255, "next"}},
      {std::string(300, 'a') + "\x1A" "next", {a255}},
      {a255 + "\r\nX", {a255, "X"}},
      {a255 + "\nX", {a255, "X"}},
      {a255 + "bX\r\nY", {a255, "Y"}},
      {a255, {a255}},
  };
  // In the rows with 300 letters, ReadLine keeps 255 and drops the other 45 together with the line
  // end, so "next" starts the following line. A line of exactly 255 also loses its end, or an
  // empty line would appear before X.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes), c.lines) << "bytes " << Show(c.bytes);
  }
}

TEST_F(TextFileTest, EmptyFileIsAtEndAtOnce) {
  Write("in", "");
  ASSERT_EQ(OpenRead(*a_, T(Path("in"))), 0);
  EXPECT_TRUE(AtEnd(*a_));
  EXPECT_EQ(S(ReadLine(*a_)), "");
}

TEST_F(TextFileTest, ACharacter26IsNeverConsumed) {
  Write("in", "AB\x1A" "CD\r\n");
  ASSERT_EQ(OpenRead(*a_, T(Path("in"))), 0);
  EXPECT_FALSE(AtEnd(*a_));
  EXPECT_EQ(S(ReadLine(*a_)), "AB");
  // Repeated reads show that the 26 is not skipped: if one call moved past it, a later one would
  // return CD.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(AtEnd(*a_));
    EXPECT_EQ(S(ReadLine(*a_)), "");
  }
}

TEST_F(TextFileTest, LinesLongerThanTheBuffer) {
  const std::string a255(255, 'x');
  for (const std::string& end : {std::string("\r\n"), std::string("\r"), std::string("\n")}) {
    // The 200000 letters give one line of 255, and the reader must skip the rest over more than
    // one buffer to find the end. The closing 70000 letters have no line end, so they test the
    // skip running into the end of the file.
    std::string bytes = std::string(200000, 'x') + end + "AFTER" + end + std::string(70000, 'y');
    EXPECT_EQ(ReadLines(bytes), (Lines{a255, "AFTER", std::string(255, 'y')}))
        << "line end " << Show(end);
  }
  // The skip over the unkept rest must also stop at a 26. Running past it would bring up AFTER as
  // a second line.
  EXPECT_EQ(ReadLines(std::string(150000, 'x') + "\x1A" "AFTER"), Lines{a255});
}

// Line ends placed at every awkward spot around the first and second buffer edges.
TEST_F(TextFileTest, LineEndsAcrossBufferEdges) {
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n", "\r\x1A", "\x1A"};
  // The second edge checks a buffer that was refilled while reading, not only the one filled
  // first.
  for (size_t edge : {size_t{kTextBufferSize}, size_t{2 * kTextBufferSize}}) {
    for (const std::string& piece : pieces) {
      // The piece starts at offset at. With "\r\n" and at equal to edge - 1, the CR is the last
      // byte before the edge and the LF the first one after it.
      for (size_t at = edge - 4; at <= edge + 2; ++at) {
        // Short lines up to the spot, so the reader is mid-line or between lines there.
        std::string bytes;
        while (bytes.size() + 10 < at) bytes += "line ab\r\n";
        // The loop above adds nine bytes at a time and stops two to ten short of the spot, so the
        // subtraction cannot go below zero and the z run lands the piece exactly there.
        bytes += std::string(at - bytes.size(), 'z');
        bytes += piece;
        bytes += "tail\r\nlast";
        EXPECT_EQ(ReadLines(bytes), ModelLines(bytes, 255))
            << "piece " << Show(piece) << " at " << at;
        // One long line up to the spot: the skip of the rest reaches it.
        std::string long_line = std::string(at, 'q') + piece + "tail\nlast";
        // Only 255 of the q letters are kept, so here the line end is found while skipping, not
        // while collecting characters.
        EXPECT_EQ(ReadLines(long_line), ModelLines(long_line, 255))
            << "long line, piece " << Show(piece) << " at " << at;
      }
    }
  }
}

// If the reader forgot the CR when it refilled the buffer, the LF at the front of the next one
// would count as a lone LF and add an empty line before NEXT.
TEST_F(TextFileTest, CrAsLastByteOfTheBufferAndLfAsFirstOfTheNext) {
  std::string bytes = std::string(kTextBufferSize - 1, 'a') + "\r\nNEXT\r\n";
  // These two checks guard the layout itself, so that a slip in the arithmetic is not taken for a
  // passing case.
  ASSERT_EQ(bytes[kTextBufferSize - 1], '\r');
  ASSERT_EQ(bytes[kTextBufferSize], '\n');
  EXPECT_EQ(ReadLines(bytes), (Lines{std::string(255, 'a'), "NEXT"}));
  // The same with a short line ending there.
  std::string shortLines;
  while (shortLines.size() + 300 < kTextBufferSize) shortLines += std::string(98, 'b') + "\r\n";
  // The loop leaves 201 to 300 bytes before the edge, so this line is 200 to 299 long and puts its
  // CR on the last byte of the buffer. It can be longer than 255, which is why the check below
  // cuts it.
  std::string lastLine(kTextBufferSize - 1 - shortLines.size(), 'c');
  shortLines += lastLine + "\r\nNEXT";
  ASSERT_EQ(shortLines[kTextBufferSize - 1], '\r');
  Lines lines = ReadLines(shortLines);
  // Without two lines the index size() - 2 below would wrap around, so the test stops here first.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], lastLine.substr(0, 255));
  EXPECT_EQ(lines.back(), "NEXT");
  EXPECT_EQ(lines, ModelLines(shortLines, 255));
}

TEST_F(TextFileTest, RandomLargeFilesReadLikeTheModel) {
  // The seed is fixed and the generator's output is set by the C++ standard, so each run tests the
  // same bytes and a failing round can be repeated.
  std::mt19937 random(7);
  const char kinds[] = {'a', 'b', 13, 10, ' '};
  for (int round = 0; round < 6; ++round) {
    std::string bytes(150000 + random() % 70000, 'a');
    // Two of the five kinds are line ends. At 3, about one byte in 7.5 ends a line, which gives
    // many short lines; at 400 it is about one in 1000, so lines often run past the 255 cut.
    unsigned sparse = round % 2 == 0 ? 3 : 400;
    for (char& c : bytes) {
      if (random() % sparse == 0) c = kinds[random() % 5];
    }
    EXPECT_EQ(ReadLines(bytes), ModelLines(bytes, 255)) << "round " << round;
  }
}

TEST_F(TextFileTest, OpenAppendCutsACharacter26NearTheEnd) {
  const std::string filler(200, 'b');
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"OLD\r\n\x1A", "OLD\r\nNEW\r\n"},
      {"", "NEW\r\n"},
      {"\x1A", "NEW\r\n"},
      {"OLD\r\n", "OLD\r\nNEW\r\n"},
      {"OLD", "OLDNEW\r\n"},
      {"AB\x1A" "junk\x1A" "more", "ABNEW\r\n"},
      // Only the last 128 bytes are looked at.
      {"A\x1A" + filler, "A\x1A" + filler + "NEW\r\n"},
      {std::string(71, 'c') + "\x1A" + std::string(128, 'd'),
       std::string(71, 'c') + "\x1A" + std::string(128, 'd') + "NEW\r\n"},
      {std::string(72, 'c') + "\x1A" + std::string(127, 'd'), std::string(72, 'c') + "NEW\r\n"},
      {"A\x1A" + filler + "\x1A", "A\x1A" + filler + "NEW\r\n"},
  };
  // The two 200-byte rows sit on either side of the limit. The last 128 bytes start at index 72: a
  // 26 at index 71 stays and NEW goes to the very end, while one at 72 is cut with the 127 bytes
  // after it.
  for (const Case& c : cases) {
    EXPECT_EQ(AppendNew(c.before), c.after) << "before " << Show(c.before);
  }
}

TEST_F(TextFileTest, AppendingKeepsPriorContentByteForByte) {
  std::string before;
  for (int i = 0; i < 300000; ++i) {
    // The multiplier 7 walks through all 256 byte values, and i / 256 shifts the pattern by one
    // each time round, so a block that was lost, doubled or moved would show.
    char c = static_cast<char>((i * 7 + i / 256) % 256);
    // A 26 among the last 128 bytes would be cut on opening, so the pattern has none and the old
    // content must survive whole.
    before += c == 26 ? 'Z' : c;
  }
  Write("dst", before);
  ASSERT_EQ(OpenAppend(*b_, T(Path("dst"))), 0);
  // WriteText adds no line end, so this and the next call together make the single line "piece
  // one". The empty WriteLine after them adds only a CR LF.
  WriteText(*b_, T("piece "));
  WriteLine(*b_, T("one"));
  WriteLine(*b_, T(""));
  WriteBytes(*b_, std::string(100000, 'w').data(), 100000);
  WriteLineEnd(*b_);
  CloseFile(*b_);
  EXPECT_EQ(Read("dst"), before + "piece one\r\n\r\n" + std::string(100000, 'w') + "\r\n");
  EXPECT_FALSE(TransferFailed);
}

TEST_F(TextFileTest, MissingFilesDoNotOpenAndAreNotCreated) {
  EXPECT_NE(OpenAppend(*b_, T(Path("missing"))), 0);
  EXPECT_FALSE(Exists("missing"));
  EXPECT_EQ(b_->mode, TextFileMode::kClosed);
  EXPECT_NE(OpenRead(*a_, T(Path("missing"))), 0);
  EXPECT_EQ(a_->mode, TextFileMode::kClosed);
  // A file that failed to open reads as ended and empty, so a loop that runs while AtEnd is false
  // does nothing, even when the caller ignores the status.
  EXPECT_TRUE(AtEnd(*a_));
  EXPECT_EQ(S(ReadLine(*a_)), "");
  EXPECT_NE(OpenRead(*a_, T("")), 0);
  EXPECT_NE(OpenAppend(*b_, T("")), 0);
  EXPECT_FALSE(Exists("missing"));
}

TEST_F(TextFileTest, AFolderOpensNeither) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("sub")));
  EXPECT_NE(OpenRead(*a_, T(Path("sub"))), 0);
  EXPECT_EQ(a_->mode, TextFileMode::kClosed);
  EXPECT_NE(OpenAppend(*b_, T(Path("sub"))), 0);
  EXPECT_EQ(b_->mode, TextFileMode::kClosed);
  // The same folder with a slash at the end must be refused as well.
  EXPECT_NE(OpenRead(*a_, T(Path("sub") + "/")), 0);
}

TEST_F(TextFileTest, OpenNameIsCutToTheProfileLimit) {
  std::string name = Path("");
  // Leaves room for at least 40 letters n, so the 79th character falls inside the file name and
  // not in the folder part.
  ASSERT_LT(name.size(), 40u);
  name += std::string(79 - name.size(), 'n');  // 79 characters in all
  // The temporary stream closes at the end of this statement, so the line is in the file before
  // OpenRead looks for it.
  std::ofstream(name, std::ios::binary) << "LINE\r\n";
  int status = OpenRead(*a_, T(name + "EXTRA"));
  // The name asked for has 84 characters. Cut at 79 it is exactly the file on disk; a cut anywhere
  // else gives a name that does not exist, and the open must fail.
  if (kOpenNameLimit == 79) {
    ASSERT_EQ(status, 0);
    EXPECT_EQ(S(ReadLine(*a_)), "LINE");
  } else {
    EXPECT_NE(status, 0);
  }
}

// Unlike ReadLine, CopyLines keeps long lines whole: 300 letters go in and 300 come out. A last
// line without an end gains CR LF, but empty input, or a 26 right at the start, adds nothing.
TEST_F(TextFileTest, CopyLinesTable) {
  const std::string x300(300, 'x');
  const std::string y200k(200000, 'y');
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"A\r\nB\r\n", "A\r\nB\r\n"},
      {"A\nB\n", "A\r\nB\r\n"},
      {"A\rB\r", "A\r\nB\r\n"},
      {"A\r\nB\nC\rD", "A\r\nB\r\nC\r\nD\r\n"},
      {"AB", "AB\r\n"},
      {"\r\n", "\r\n"},
      {"\n", "\r\n"},
      {"\r", "\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\n\r", "\r\n\r\n"},
      {"\n\n\n", "\r\n\r\n\r\n"},
      {"AB\x1A" "CD\r\n", "AB\r\n"},
      {"A\r\n\x1A" "CD", "A\r\n"},
      {"\x1A" "CD", ""},
      {"A\r\x1A", "A\r\n"},
      {std::string("N\0L\xFF\r\n", 6), std::string("N\0L\xFF\r\n", 6)},
      {x300 + "\r\n" + "B", x300 + "\r\nB\r\n"},
      {x300 + "\n", x300 + "\r\n"},
      {y200k + "\r\nB\r\n", y200k + "\r\nB\r\n"},
      {y200k, y200k + "\r\n"},
      {y200k + "\n" + y200k + "\r", y200k + "\r\n" + y200k + "\r\n"},
      {y200k + "\x1A" "gone", y200k + "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Copy(c.in)), Show(c.out)) << "input " << Show(c.in);
  }
}

// Every awkward piece at every place around the buffer edges, after short lines, after one
// long line and after a clean run of CR LF lines.
TEST_F(TextFileTest, CopyLinesAcrossBufferEdges) {
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n", "\n\n", "\r\n\n",
                                "\r\x1A", "\x1A", "\r\n\x1A"};
  for (size_t edge : {size_t{kTextBufferSize}, size_t{2 * kTextBufferSize}}) {
    for (const std::string& piece : pieces) {
      for (size_t at = edge - 3; at <= edge + 2; ++at) {
        std::string crlf;
        while (crlf.size() + 10 < at) crlf += "line ab\r\n";
        crlf += std::string(at - crlf.size(), 'z');
        // These lines are nine bytes long like the CR LF ones, but end in a lone LF, so the copy
        // has to put a CR into each of them.
        std::string lf;
        while (lf.size() + 10 < at) lf += "line abc\n";
        lf += std::string(at - lf.size(), 'z');
        // The three fronts have the same length, at bytes, so the piece meets the edge at the same
        // place after each.
        for (const std::string& front : {crlf, lf, std::string(at, 'q')}) {
          std::string in = front + piece + "tail\rlast";
          std::string out = Copy(in);
          // Comparing inside EXPECT_TRUE keeps a failure message to the sizes instead of printing
          // two very large strings.
          EXPECT_TRUE(out == ModelCopy(in))
              << "piece " << Show(piece) << " at " << at << ", output of " << out.size()
              << " bytes, model " << ModelCopy(in).size();
        }
      }
    }
  }
}

TEST_F(TextFileTest, CopyLinesOfRandomLargeInputs) {
  std::mt19937 random(11);
  const char kinds[] = {'a', 'b', 13, 10};
  for (int round = 0; round < 6; ++round) {
    std::string in(100000 + random() % 200000, 'a');
    // Half of the kinds are line ends, so the three settings give a line end about every 4, 60 and
    // 10000 bytes.
    unsigned sparse = round % 3 == 0 ? 2 : round % 3 == 1 ? 30 : 5000;
    for (char& c : in) {
      if (random() % sparse == 0) c = kinds[random() % 4];
    }
    std::string out = Copy(in);
    EXPECT_TRUE(out == ModelCopy(in)) << "round " << round;
  }
}

// Windows has no device whose writes always fail.
bool HasFullDevice() { return std::filesystem::exists("/dev/full"); }

// A write to /dev/full fails at its line end; the failure then holds every file until an open.
TEST_F(TextFileTest, PendingFailureAfterAFailedWrite) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full on this system";
  Write("in", "ONE\r\nTWO\r\n");
  Write("out", "OLD\r\n");
  ASSERT_EQ(OpenRead(*a_, T(Path("in"))), 0);
  ASSERT_EQ(OpenAppend(*b_, T(Path("out"))), 0);
  // This line fits in the buffer and stays there, which lets the later close show what happens to
  // bytes accepted before the failure.
  WriteLine(*b_, T("buffered"));
  ASSERT_EQ(OpenAppend(*c_, T("/dev/full")), 0);
  EXPECT_TRUE(c_->host.device);
  WriteText(*c_, T("no line end yet"));
  // Text without a line end has not been sent to the device yet, so nothing has failed so far.
  EXPECT_EQ(PendingFailure, 0);
  WriteLine(*c_, T(" now"));
  EXPECT_NE(PendingFailure, 0);
  EXPECT_TRUE(TransferFailed);

  // a_ still has both of its lines unread and had no error of its own. It reads as ended because
  // PendingFailure is shared.
  EXPECT_TRUE(AtEnd(*a_));
  EXPECT_EQ(S(ReadLine(*a_)), "");
  WriteLine(*b_, T("dropped"));
  WriteBytes(*b_, "dropped", 7);
  WriteLine(*c_, T("dropped"));
  // Closing writes out what was buffered before the failure, and nothing written after it.
  CloseFile(*b_);
  EXPECT_EQ(Read("out"), "OLD\r\nbuffered\r\n");
  CloseFile(*c_);

  // The next open reports the failure and clears it; the file is open all the same.
  EXPECT_NE(OpenRead(*b_, T(Path("in"))), 0);
  EXPECT_EQ(b_->mode, TextFileMode::kReading);
  EXPECT_EQ(PendingFailure, 0);
  // Opening clears PendingFailure but not TransferFailed, which stays set until something resets
  // it, in these tests SetUp and TearDown.
  EXPECT_TRUE(TransferFailed);
  EXPECT_EQ(S(ReadLine(*b_)), "ONE");
  // The file open before the failure reads on from where it was.
  EXPECT_FALSE(AtEnd(*a_));
  EXPECT_EQ(S(ReadLine(*a_)), "ONE");
  // The failure was reported once, so the next open of the same file gives 0 again.
  EXPECT_EQ(OpenRead(*b_, T(Path("in"))), 0);
}

TEST_F(TextFileTest, OpenAppendAlsoReportsAPendingFailure) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full on this system";
  Write("out", "OLD\r\n");
  ASSERT_EQ(OpenAppend(*c_, T("/dev/full")), 0);
  WriteLine(*c_, T("x"));
  ASSERT_NE(PendingFailure, 0);
  EXPECT_NE(OpenAppend(*b_, T(Path("out"))), 0);
  EXPECT_EQ(b_->mode, TextFileMode::kWriting);
  EXPECT_EQ(PendingFailure, 0);
  // The open above cleared the failure, so this line is written and not dropped.
  WriteLine(*b_, T("NEW"));
  CloseFile(*b_);
  EXPECT_EQ(Read("out"), "OLD\r\nNEW\r\n");
}

TEST_F(TextFileTest, CopyOntoAFullDeviceStopsAndFails) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full on this system";
  Write("src", "A\r\nB\r\nC\r\n");
  ASSERT_EQ(OpenRead(*a_, T(Path("src"))), 0);
  ASSERT_EQ(OpenAppend(*c_, T("/dev/full")), 0);
  CopyLines(*a_, *c_);
  EXPECT_NE(PendingFailure, 0);
  EXPECT_TRUE(TransferFailed);
  // AtEnd is true because of the pending failure, so it does not tell how much of the source was
  // read.
  EXPECT_TRUE(AtEnd(*a_));
}

}  // namespace
