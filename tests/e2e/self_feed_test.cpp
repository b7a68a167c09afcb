// Runs whose destination is also a file they read: the document of the request, or the control
// file itself. Each is read as it stood when it was opened, so the answer cannot feed itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

// CR LF lines, well over two read buffers, so the answer reaches the file before reading ends.
std::string LongDocument() {
  std::string text;
  for (int i = 0; text.size() < 200 * 1024; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// A run that fed on its own answer would grow the file without end: the limit turns that into
// a failed write and a failing test instead of a full disk.
RunOptions Bounded() {
  RunOptions options;
  options.fileSizeLimit = 8L << 20;
  return options;
}

}  // namespace

TEST(SelfFeed, DocumentThatIsTheDestinationIsSentAsItWas) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "self reply.txt The reply itself"});
  const std::string before = LongDocument();
  box.Write("docs/reply.txt", before);
  RunResult r = box.Run({"S", "docs/reply.txt", "-S", "faq", "-C", "self"}, Bounded());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(box.Read("docs/reply.txt") ==
              before + "SELF: The reply itself\r\n--------------------\r\n" + before)
      << "size " << box.Read("docs/reply.txt").size();
}

TEST(SelfFeed, ControlFileThatIsTheDestinationIsListedOnce) {
  Sandbox box;
  std::string control = "MAILPATH " + box.folder() + "/mail/\r\nBASEPATH " + box.folder() + "/docs/\r\n";
  std::string headings;
  for (int i = 0; i < 4000; ++i) {
    std::string heading = "[list" + std::to_string(i) + "] Description number " + std::to_string(i);
    control += heading + "\r\n";
    headings += "[LIST" + std::to_string(i) + "] Description number " + std::to_string(i) + "\r\n";
  }
  box.WriteControl(control);
  RunResult r = box.Run({"F", "quorin.Ctl"}, Bounded());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(box.Read("quorin.Ctl") == control + headings)
      << "size " << box.Read("quorin.Ctl").size();
}
