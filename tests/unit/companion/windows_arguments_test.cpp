// QuoteWindowsArgument: the words a Windows child's C runtime reads back.
#include "companion/windows_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteWindowsArgument, Table) {
  struct Case {
    const char* arg;
    const char* written;
  } cases[] = {
      {"F", "F"},
      {"C:\\BBS\\ANSWER.TXT", "C:\\BBS\\ANSWER.TXT"},  // backslashes alone are literal
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"\"", "\"\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},          // a backslash before a mark: doubled, mark escaped
      {"C:\\My BBS\\", "\"C:\\My BBS\\\\\""},  // a trailing one doubled before the closing mark
      {"x y\\\\", "\"x y\\\\\\\\\""},
      {"no\\\"blank", "\"no\\\\\\\"blank\""},  // a mark alone makes the quotes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(QuoteWindowsArgument(c.arg), c.written);
  }
}

TEST(WindowsCommandLine, TheProgramInQuotesThenEachArgument) {
  EXPECT_EQ(WindowsCommandLine("C:\\My BBS\\quorin.exe", {"S", "C:\\T\\A.TXT", "a b"}),
            "\"C:\\My BBS\\quorin.exe\" S C:\\T\\A.TXT \"a b\"");
  EXPECT_EQ(WindowsCommandLine("Q.EXE", {}), "\"Q.EXE\"");
}

}  // namespace
