// LogLine: one event is one line.
#include "companion/log_line.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLine, IsTheProgramThenTheEventOnOneLine) {
  EXPECT_EQ(LogLine("quorin-robot", "3.msg: skipped"), "quorin-robot: 3.msg: skipped");
  EXPECT_EQ(LogLine("quorin-freq", "a\nb\rc"), "quorin-freq: a b c");
}

TEST(LogLine, NoControlCharacterOfAStrangerReachesTheOperatorsTerminal) {
  const struct {
    const char* event;
    const char* shown;
  } cases[] = {
      {"Ann\x1b]0;owned\x07 User", "Ann?]0;owned? User"},        // C0: escape, bell
      {"tab\there\x7f", "tab?here?"},                             // C0 tab, DEL
      {"K\x9b" "2J \x85next \x8d", "K?2J ?next ?"},             // C1 bytes: CSI, NEL, RI
      {"csi in utf-8 \xc2\x9b" "2J", "csi in utf-8 ?2J"},          // U+009B as UTF-8
      {"/home/j\xc3\xb6rg/\xc3\x84rger/\xd0\x90", "/home/j\xc3\xb6rg/\xc3\x84rger/\xd0\x90"},
      {"cut \xc3", "cut \xc3"},                                   // a lone lead byte, no control
      {"latin-1 K\xf6rber", "latin-1 K\xf6rber"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogLine("quorin-robot", c.event), std::string("quorin-robot: ") + c.shown)
        << c.event;
  }
}

TEST(Printable, AStrangersWordsArePrintableAsciiCutToTheirRoom) {
  EXPECT_EQ(Printable("FAQ.\xff\xfe\x9b\x01", 10), "FAQ.????");
  EXPECT_EQ(Printable("abcdef", 3), "abc...");
  EXPECT_EQ(Printable("abc", 3), "abc");
}

}  // namespace
