// The command S on documents larger than the program's read buffer: long unchanged runs of CR LF
// lines go to the destination straight from the read buffer, other lines through the write
// buffer. Checked byte for byte around the edges of both, into a file, a pipe and /dev/null.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "tests/e2e/answer.h"
#include "tests/e2e/harness.h"

namespace {

constexpr size_t kBuffer = kTextBufferSize;
const std::string kHeader = CrLf({"HELP: How to ask", "--------------------"});

void WriteHelpCatalogue(const Sandbox& box) {
  box.WriteCatalogue({"[faq] Questions", "help help.txt How to ask"});
}

// What the copy must give, worked out one byte at a time: every CR, LF and CR LF becomes
// CR LF, the copy stops in front of a character 26, and a last line without an end gets one.
std::string Model(const std::string& doc) {
  std::string out;
  bool midLine = false;
  for (size_t i = 0; i < doc.size() && doc[i] != 26; ++i) {
    char c = doc[i];
    if (c == 13 || c == 10) {
      if (c == 13 && i + 1 < doc.size() && doc[i + 1] == 10) ++i;
      out += "\r\n";
      midLine = false;
    } else {
      out += c;
      midLine = true;
    }
  }
  if (midLine) out += "\r\n";
  return out;
}

// Lines of 40 to 139 bytes with the given line end, up to exactly `size` bytes; the last line
// is cut to fit and ends with `last`.
std::string Lines(size_t size, const std::string& eol, const std::string& last = "") {
  std::string doc;
  for (size_t n = 0; doc.size() < size; ++n) {
    doc += std::string(40 + n * 37 % 100, static_cast<char>('a' + n % 26)) + eol;
  }
  doc.resize(size - last.size());
  // A cut CR LF would leave a lone CR behind: CR LF lines stay CR LF lines.
  if (eol == "\r\n" && !doc.empty() && doc.back() == 13) doc.back() = 'x';
  return doc + last;
}

// A description of where the copy went wrong, without printing megabytes.
std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         ", first difference at " + std::to_string(i);
}

void ExpectCopied(const Sandbox& box, const std::string& doc, const std::string& before = "",
                  const std::string& kept = "") {
  box.Write("docs/help.txt", doc);
  Answer a = Ask(box, {"S", "-S", "faq", "-C", "help"}, before);
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.output, "");
  std::string want = kept + kHeader + Model(doc);
  EXPECT_TRUE(a.dest == want) << FirstDifference(a.dest, want);
}

// The sizes where a read or a direct write ends: half the buffer (the shortest run written
// straight from the read buffer), one and two buffers; each a byte short, exact and a byte over.
std::vector<size_t> EdgeSizes() {
  std::vector<size_t> sizes;
  for (size_t edge : {kBuffer / 2, kBuffer, 2 * kBuffer}) {
    for (size_t size : {edge - 1, edge, edge + 1}) sizes.push_back(size);
  }
  return sizes;
}

TEST(LongCopy, CrLfDocumentsArriveUnchangedAtEverySize) {
  Sandbox box;
  WriteHelpCatalogue(box);
  for (size_t size : EdgeSizes()) {
    SCOPED_TRACE("size " + std::to_string(size));
    // The last line ends with its CR LF, with a CR LF split over the edge, and with no end.
    ExpectCopied(box, Lines(size, "\r\n", "\r\n"));
    ExpectCopied(box, Lines(size + 1, "\r\n", "\r\n").substr(0, size) + "\n");
    ExpectCopied(box, Lines(size, "\r\n", "end"));
  }
}

TEST(LongCopy, LfAndCrDocumentsGetCrLfAtEverySize) {
  Sandbox box;
  WriteHelpCatalogue(box);
  for (size_t size : EdgeSizes()) {
    SCOPED_TRACE("size " + std::to_string(size));
    ExpectCopied(box, Lines(size, "\n", "\n"));
    ExpectCopied(box, Lines(size, "\r", "\r"));
    ExpectCopied(box, Lines(size, "\n", "end"));
  }
}

// Line ends at the last byte of the first read and the first of the second, after CR LF
// lines (a long unchanged run), after LF lines (rewritten line by line) and after one line
// as long as the read.
TEST(LongCopy, LineEndsAcrossTheReadEdge) {
  Sandbox box;
  WriteHelpCatalogue(box);
  const std::string pieces[] = {"\r\n", "\r", "\n", "\r\n\n", "\r\r\n", "\n\r", "\n\n", "\r\n\r\n"};
  for (const std::string& piece : pieces) {
    for (size_t at = kBuffer - 2; at <= kBuffer + 1; ++at) {
      SCOPED_TRACE("piece of " + std::to_string(piece.size()) + " at " + std::to_string(at));
      ExpectCopied(box, Lines(at, "\r\n", "z") + piece + Lines(3000, "\r\n"));
      ExpectCopied(box, Lines(at, "\n", "z") + piece + Lines(3000, "\n"));
      ExpectCopied(box, std::string(at, 'q') + piece + Lines(3000, "\n"));
    }
  }
}

// Documents that switch between CR LF lines, passed on unchanged, and lines whose ends are
// rewritten: in blocks larger than a read, a lone LF or CR now and then, every other line.
TEST(LongCopy, DocumentsThatMixLineEnds) {
  Sandbox box;
  WriteHelpCatalogue(box);
  ExpectCopied(box, Lines(kBuffer / 2 + 3, "\r\n") + Lines(kBuffer + 5, "\n") +
                        Lines(kBuffer, "\r\n") + Lines(kBuffer / 3, "\r") + Lines(9000, "\r\n"));
  std::string rare = Lines(3 * kBuffer, "\r\n");
  for (size_t at = 1000; at + 2 < rare.size(); at += 70001) {
    size_t end = rare.find("\r\n", at);
    rare.erase(end + (at % 2), 1);  // the CR or the LF of that line end
  }
  ExpectCopied(box, rare);
  std::string alternating;
  for (int i = 0; alternating.size() < 2 * kBuffer + 10; ++i) {
    alternating += std::string(30 + i % 90, 'm') + (i % 2 ? "\n" : "\r\n");
  }
  ExpectCopied(box, alternating);
}

// A character 26 ends the copy wherever it lies in a long run of CR LF lines: within the
// first read, as its last byte, as the first of the next, between a CR and its LF.
TEST(LongCopy, ACharacter26InsideALongUnchangedRunEndsTheCopy) {
  Sandbox box;
  WriteHelpCatalogue(box);
  const std::string doc = Lines(3 * kBuffer, "\r\n");
  for (size_t at :
       {size_t{5000}, kBuffer / 2, kBuffer - 1, kBuffer, kBuffer + 1, 2 * kBuffer + 7}) {
    SCOPED_TRACE("26 at " + std::to_string(at));
    std::string marked = doc;
    marked[at] = 26;
    ExpectCopied(box, marked);
  }
  ExpectCopied(box, Lines(kBuffer, "\r\n", "\r") + "\x1a\n" + Lines(kBuffer, "\r\n"));
}

// The prior content stays; a 26 in its last 128 bytes is cut before the long copy lands.
TEST(LongCopy, DestinationWithPriorContentAndAnEndMark) {
  Sandbox box;
  WriteHelpCatalogue(box);
  const std::string doc = Lines(2 * kBuffer + 100, "\r\n");
  const std::string prior = Lines(3000, "\r\n");
  ExpectCopied(box, doc, prior + "\x1a", prior);
  ExpectCopied(box, doc, prior + std::string(100, 'x') + "\x1a" + std::string(27, 'y'),
               prior + std::string(100, 'x'));
  // Further back than 128 bytes it is content.
  const std::string far = prior + "\x1a" + std::string(128, 'y');
  ExpectCopied(box, doc, far, far);
  ExpectCopied(box, Lines(2 * kBuffer + 100, "\n"), prior + "\x1a", prior);
}

TEST(LongCopy, IntoAPipeAndIntoTheNullDevice) {
  Sandbox box;
  WriteHelpCatalogue(box);
  for (const std::string& doc : {Lines(2 * kBuffer + 100, "\r\n"), Lines(kBuffer + 100, "\n")}) {
    box.Write("docs/help.txt", doc);
    RunResult null = box.Run({"S", "/dev/null", "-S", "faq", "-C", "help"});
    EXPECT_EQ(null.exitCode, 0);
    EXPECT_EQ(null.output, "");

    // Far more than the pipe holds: the reader drains it while the program writes.
    std::remove(box.Path("pipe").c_str());
    ASSERT_EQ(mkfifo(box.Path("pipe").c_str(), 0600), 0);
    int reader = open(box.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Background run(box, {"S", "pipe", "-S", "faq", "-C", "help"});
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool finished = false;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd wait = {reader, POLLIN, 0};
      poll(&wait, 1, 100);
      char buffer[65536];
      ssize_t got = read(reader, buffer, sizeof buffer);
      if (got > 0) {
        received.append(buffer, static_cast<size_t>(got));
        continue;
      }
      // No writer yet, or no writer any more.
      if (finished) break;
      finished = run.Finished();
    }
    close(reader);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    std::string want = kHeader + Model(doc);
    EXPECT_TRUE(received == want) << FirstDifference(received, want);
  }
}

}  // namespace
