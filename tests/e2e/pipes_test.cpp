// FIFOs and pipes through the real program: as destination with and without a reader, a reader
// that goes away before or during the answer, and FIFOs as the document and as the control file,
// with and without a writer. No run may hang: every wait is bounded.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace {

using Args = std::vector<std::string>;

// A catalogue with one small and one large document (1.4 MB, far more than a pipe holds).
class Pipes : public ::testing::Test {
 protected:
  void SetUp() override {
    box_.WriteCatalogue({"[a] List A", "small small.txt Small", "big big.txt Big", "fifo fifo Fifo"});
    box_.Write("docs/small.txt", "one\r\ntwo\r\n");
    std::string big;
    while (big.size() < 1400 * 1000) big += "a line of the big document, to fill a pipe\r\n";
    box_.Write("docs/big.txt", big);
  }

  std::string MakeFifo(const std::string& relative) {
    std::string path = box_.Path(relative);
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path;
    return path;
  }

  Sandbox box_;
};

// Waits, for at most 10 s, until nothing is left unread in the pipe that fd writes to.
bool Drained(int fd) {
  for (int i = 0; i < 1000; ++i) {
    int waiting = -1;
    if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Reads what fd gives until its writers are gone, for at most 10 s.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (int i = 0; i < 1000; ++i) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return text;
}

TEST_F(Pipes, FifoDestinationWithoutAReaderDoesNotOpen) {
  MakeFifo("out");
  for (const Args& args : {Args{"F", "out"}, Args{"S", "out", "-S", "a", "-C", "big"}}) {
    SCOPED_TRACE(args[0]);
    Background run(box_, args);
    RunResult r = run.Wait();
    EXPECT_EQ(r.exitCode, 1) << "a run into a FIFO nobody reads must end at once";
    EXPECT_EQ(r.output, "Can't open dest file\r\n");
  }
}

TEST_F(Pipes, FifoDestinationWithAReaderGetsTheAnswer) {
  std::string path = MakeFifo("out");
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  Background run(box_, {"S", "out", "-S", "a", "-C", "small"});
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(ReadAll(reader), "SMALL: Small\r\n--------------------\r\none\r\ntwo\r\n");
  close(reader);
}

// The reader is gone before the run writes: /dev/stdout is a pipe that nobody reads.
TEST_F(Pipes, PipeClosedBeforeTheAnswerIsAFailedWrite) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  BackgroundOptions options;
  options.standardOutput = ends[1];
  for (const Args& args : {Args{"L", "/dev/stdout", "-S", "a"}, Args{"F", "/dev/stdout"}}) {
    SCOPED_TRACE(args[0]);
    Background run(box_, args, options);
    RunResult r = run.Wait();
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 1) << "the answer was lost, so the run must not succeed";
  }
  close(ends[1]);
}

// The reader takes the first bytes of a large document and goes away.
TEST_F(Pipes, PipeClosedDuringTheAnswerIsAFailedWrite) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  BackgroundOptions options;
  options.standardOutput = ends[1];
  Background run(box_, {"S", "/dev/stdout", "-S", "a", "-C", "big"}, options);
  close(ends[1]);
  char first[100];
  size_t got = 0;
  while (got < sizeof first) {
    ssize_t n = read(ends[0], first + got, sizeof first - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  EXPECT_EQ(std::string(first, got).substr(0, 32), "BIG: Big\r\n--------------------\r\n");
  close(ends[0]);
  RunResult r = run.Wait();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 1) << "hung (-1) or lost the rest of the answer with success";
}

// The document is a FIFO: what its writer sends is the document, to the writer's end.
TEST_F(Pipes, FifoDocumentIsReadWhole) {
  std::string path = MakeFifo("docs/fifo");
  // Opened for reading and writing, the test is the writer, and the FIFO opens at once.
  int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string document = "from the writer\nsecond line\r\n";
  ASSERT_EQ(write(writer, document.data(), document.size()), static_cast<ssize_t>(document.size()));
  box_.Write("dest", "before\r\n");
  Background run(box_, {"S", "dest", "-S", "a", "-C", "fifo"});
  EXPECT_TRUE(Drained(writer)) << "the run did not read the FIFO";
  close(writer);  // the end of the document
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(box_.Read("dest"),
            "before\r\nFIFO: Fifo\r\n--------------------\r\nfrom the writer\r\nsecond line\r\n");
}

TEST_F(Pipes, FifoDocumentWithoutAWriterIsEmptyAndNeverWaits) {
  MakeFifo("docs/fifo");
  box_.Write("dest", "");
  Background run(box_, {"S", "dest", "-S", "a", "-C", "fifo"});
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 0) << "hung (-1) waiting for a writer";
  EXPECT_EQ(box_.Read("dest"), "FIFO: Fifo\r\n--------------------\r\n");
}

TEST_F(Pipes, FifoControlFileIsReadWhole) {
  const std::string control = box_.Read("quorin.Ctl");
  std::string path = MakeFifo("quorin.Ctl");
  int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, control.data(), control.size()), static_cast<ssize_t>(control.size()));
  box_.Write("dest", "");
  Background run(box_, {"L", "dest", "-S", "a"});
  EXPECT_TRUE(Drained(writer)) << "the run did not read the FIFO";
  close(writer);
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(box_.Read("dest"), CrLf({"[A] List A", "SMALL: Small", "BIG: Big", "FIFO: Fifo"}));
}

TEST_F(Pipes, FifoControlFileWithoutAWriterIsEmptyAndNeverWaits) {
  MakeFifo("quorin.Ctl");
  box_.Write("dest", "");
  Background run(box_, {"F", "dest"});
  RunResult r = run.Wait();
  EXPECT_EQ(r.exitCode, 1) << "hung (-1) waiting for a writer";
  EXPECT_EQ(r.output, "Missing parameters\r\n");
  EXPECT_EQ(box_.Read("dest"), "");
}

}  // namespace
