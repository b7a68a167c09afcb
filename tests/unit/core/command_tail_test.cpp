// CommandTail: the program name skipped by the system's rule for it (quoted parts anywhere in
// it), quotation marks in the tail left as they are.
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
      // Quoted parts may stand anywhere in the name; the name goes on after a closing mark up
      // to the next blank outside them.
      {"\"C:\\My BBS\\QUORIN.EXE\"F dest.txt", "dest.txt"},
      {"C:\\\"My BBS\"\\QUORIN.EXE F ANSWER.TXT", "F ANSWER.TXT"},
      {"C:\\\"My BBS\"\\\"Q U\".EXE\tF", "F"},
      {"\"C:\\My\" \"BBS\\Q.EXE\" F", "\"BBS\\Q.EXE\" F"},
      {"C:\\\"\"\\Q.EXE F", "F"},
      // A backslash before a mark is no escape in the name.
      {"\"C:\\BBS\\\" F", "F"},
      {"\"unclosed name F", ""},
      // Quotation marks after the name are the tail's own characters.
      {"Q.EXE \"-S faq\" x", "\"-S faq\" x"},
      {"Q\"uoted\" F", "F"},
      {"Q\"uo ted\"x F", "F"},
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
