// The response list's lines: "-" and an absolute path that binkd reads back whole.
#include "freq/response_list.h"

#include <gtest/gtest.h>

namespace {

// Each line ends with LF, the last one too, and an empty list gives an empty text.
TEST(ResponseList, OneSendThenDeleteLinePerFile) {
  EXPECT_EQ(ResponseLines({"/tmp/quorin-freq.Ab12Cd/FAQ.TXT", "/tmp/quorin-freq.Ab12Cd/MAIL.LST"}),
            "-/tmp/quorin-freq.Ab12Cd/FAQ.TXT\n-/tmp/quorin-freq.Ab12Cd/MAIL.LST\n");
  EXPECT_EQ(ResponseLines({}), "");
}

// A blank or line break inside a path would change how the line is read: the path with
// "\n+/etc/passwd" would turn into two lines, the second with an instruction of its own.
TEST(ResponseList, NoLineForAPathBinkdWouldReadOtherwise) {
  const char* const unlistable[] = {"",
                                    "FAQ.TXT",
                                    "tmp/FAQ.TXT",
                                    "/my tmp/FAQ.TXT",
                                    "/tmp/FAQ.TXT\n+/etc/passwd",
                                    "/tmp/\tFAQ.TXT",
                                    "/tmp/\x7f",
                                    "C:FAQ.TXT",  // on drive C:, but in its current folder
                                    "\\TEMP\\FAQ.TXT",  // on the current drive
                                    "1:\\TEMP\\FAQ.TXT",
                                    "C:\\My Temp\\FAQ.TXT"};
  for (const char* path : unlistable) {
    EXPECT_FALSE(IsListablePath(path)) << path;
    // One path that cannot be listed empties the whole result, so "/tmp/ok" gets no line either.
    EXPECT_EQ(ResponseLines({"/tmp/ok", path}), "") << path;
  }
  EXPECT_TRUE(IsListablePath("/tmp/quorin-freq.x/FAQ.TXT"));
  // A drive path needs a letter in either case, a colon and then a backslash.
  EXPECT_TRUE(IsListablePath("C:\\TEMP\\quorin-freq.x\\FAQ.TXT"));
  EXPECT_TRUE(IsListablePath("z:\\tmp\\FAQ.TXT"));
}

}  // namespace
