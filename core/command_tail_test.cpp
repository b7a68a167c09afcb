// CommandTail: the program name skipped by the system's rule for it, quotation marks in the
// tail left as they are.
#include "core/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandTail, SkipsTheProgramNameAndTheBlanksAfterIt) {
  struct Case {
    const char* line;
    const char* tail;
  } cases[] = {
      {"C:\\BBS\\QUORIN.EXE F dest.txt", "F dest.txt"},
      {"QUORIN.EXE   \t F  dest.txt  ", "F  dest.txt  "},
      {"QUORIN.EXE\tF", "F"},
      // A quoted name may hold blanks; it ends at the closing quotation mark.
      {"\"C:\\My BBS\\QUORIN.EXE\" F dest.txt", "F dest.txt"},
      {"\"C:\\My BBS\\QUORIN.EXE\"F", "F"},
      {"\"unclosed name F", ""},
      // Quotation marks after the name are the tail's own characters.
      {"Q.EXE \"-S faq\" x", "\"-S faq\" x"},
      {"Q\"uoted\" F", "F"},
      {"QUORIN.EXE", ""},
      {"QUORIN.EXE   ", ""},
      {"", ""},
      {"\"\" F", "F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CommandTail(c.line)), c.tail) << "line '" << c.line << "'";
  }
}

}  // namespace
