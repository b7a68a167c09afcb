// The line-end scanners and the copy to a line end against a byte-by-byte model, over generated buffers of every length
// up to 100 at every alignment, so each block boundary of the wide path is crossed.
#include "core/line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

size_t ModelLineBreak(const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (b[i] == 13 || b[i] == 10 || b[i] == 26) return i;
  }
  return n;
}

size_t ModelCleanRun(const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (b[i] == 26) return i;
    if (b[i] == 13 && (i + 1 == n || b[i + 1] != 10)) return i;
    if (b[i] == 10 && (i == 0 || b[i - 1] != 13)) return i;
  }
  return n;
}

std::string Show(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    out += c == 13 ? 'R' : c == 10 ? 'N' : c == 26 ? 'Z' : c;
  }
  return out;
}

// Places the bytes at offset in a larger buffer whose neighbours would change the answer if a
// scanner looked outside the range: a CR before it and a LF after it.
void CheckBoth(const std::string& bytes, size_t offset) {
  std::vector<char> room(offset + bytes.size() + 64, '\n');
  if (offset > 0) room[offset - 1] = 13;
  for (size_t i = 0; i + 1 < offset; ++i) room[i] = 'x';
  std::copy(bytes.begin(), bytes.end(), room.begin() + static_cast<long>(offset));
  const char* start = room.data() + offset;
  ASSERT_EQ(FindLineBreak(start, bytes.size()), ModelLineBreak(bytes.data(), bytes.size()))
      << "bytes " << Show(bytes) << " offset " << offset;
  ASSERT_EQ(FindCleanRun(start, bytes.size()), ModelCleanRun(bytes.data(), bytes.size()))
      << "bytes " << Show(bytes) << " offset " << offset;
  // The copy, into room that ends before, at and after the break, at another alignment.
  size_t model = ModelLineBreak(bytes.data(), bytes.size());
  for (size_t room : {bytes.size(), model, model / 2, model + 1, size_t{16}, size_t{0}}) {
    std::vector<char> out(offset + room + 64, '#');
    char* to = out.data() + offset;
    size_t copied = CopyToLineBreak(start, bytes.size(), to, room);
    ASSERT_EQ(copied, std::min(model, room)) << "bytes " << Show(bytes) << " room " << room;
    ASSERT_EQ(std::string(to, copied), bytes.substr(0, copied)) << "bytes " << Show(bytes);
    ASSERT_EQ(std::string(to + room, 64), std::string(64, '#'))
        << "written past the room: bytes " << Show(bytes) << " room " << room;
    ASSERT_EQ(std::string(out.data(), offset), std::string(offset, '#'));
  }
  // The LF expansion: what it took, written as CR LF lines, never past a CR, a character 26
  // or the room, and all but the last 31 bytes of a run without them when room allows.
  size_t stop = bytes.find_first_of(std::string("\r\x1A", 2));
  if (stop == std::string::npos) stop = bytes.size();
  for (size_t room : {2 * bytes.size() + 48, bytes.size(), size_t{60}, size_t{47}}) {
    std::vector<char> out(offset + room + 64, '#');
    char* to = out.data() + offset;
    size_t written = 0;
    size_t taken = ExpandLineFeeds(start, bytes.size(), to, room, &written);
    ASSERT_LE(taken, stop) << "bytes " << Show(bytes);
    std::string expected;
    for (char c : bytes.substr(0, taken)) {
      if (c == 10) expected += '\r';
      expected += c;
    }
    ASSERT_EQ(std::string(to, written), expected) << "bytes " << Show(bytes) << " room " << room;
    ASSERT_LE(written, room);
    ASSERT_EQ(std::string(to + room, 64), std::string(64, '#'))
        << "written past the room: bytes " << Show(bytes) << " room " << room;
    if (room >= 2 * bytes.size() + 48 && stop + 31 >= bytes.size() + 31 && bytes.size() >= 32) {
      ASSERT_GE(taken + 31, bytes.size()) << "bytes " << Show(bytes);
    }
  }
}

TEST(LineScan, RandomMixesAtEveryLengthAndOffset) {
  std::mt19937 random(20240601);
  const char kinds[] = {'a', 13, 10, 26};
  // From dense line ends to long clean runs with a rare break.
  const int breakOneIn[] = {1, 3, 12, 40, 1000};
  for (size_t length = 0; length <= 100; ++length) {
    for (size_t offset = 0; offset < 16; ++offset) {
      for (int density : breakOneIn) {
        for (int round = 0; round < 4; ++round) {
          std::string bytes(length, 'a');
          for (char& c : bytes) {
            if (random() % static_cast<unsigned>(density) == 0) c = kinds[random() % 4];
          }
          CheckBoth(bytes, offset);
        }
      }
    }
  }
}

// Each break kind, and a CR LF pair, at every place of every length: the first and last
// byte, and both sides of every 16-byte block edge.
TEST(LineScan, EveryBreakAtEveryPlace) {
  const std::string pieces[] = {"\r", "\n", "\x1A", "\r\n", "\n\r", "\r\r", "\r\n\r\n"};
  for (size_t length = 1; length <= 100; ++length) {
    for (const std::string& piece : pieces) {
      if (piece.size() > length) continue;
      for (size_t at = 0; at + piece.size() <= length; ++at) {
        std::string bytes(length, 'a');
        bytes.replace(at, piece.size(), piece);
        CheckBoth(bytes, at % 7);
        // Clean CR LF pairs in front, so the clean run must step past them.
        std::string paired = bytes;
        for (size_t i = 0; i + 1 < at; i += 5) paired.replace(i, 2, "\r\n");
        CheckBoth(paired, (at + 3) % 16);
      }
    }
  }
}

TEST(LineScan, KnownAnswers) {
  EXPECT_EQ(FindLineBreak("", 0), 0u);
  EXPECT_EQ(FindCleanRun("", 0), 0u);
  std::string clean = std::string(40, 'a') + "\r\n" + std::string(40, 'b');
  EXPECT_EQ(FindLineBreak(clean.data(), clean.size()), 40u);
  EXPECT_EQ(FindCleanRun(clean.data(), clean.size()), clean.size());
  std::string lone_cr_at_end = std::string(31, 'a') + "\r";
  EXPECT_EQ(FindCleanRun(lone_cr_at_end.data(), lone_cr_at_end.size()), 31u);
  std::string lf_first = "\nabc";
  EXPECT_EQ(FindCleanRun(lf_first.data(), lf_first.size()), 0u);
  std::string lone_lf = std::string(17, 'a') + "\n";
  EXPECT_EQ(FindCleanRun(lone_lf.data(), lone_lf.size()), 17u);
}

}  // namespace
