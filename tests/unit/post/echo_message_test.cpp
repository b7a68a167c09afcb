// The posting's text: quorin's answer as message lines, its parts, what is no posting, the
// subject, and a part's whole text.
#include "post/echo_message.h"

#include <gtest/gtest.h>

namespace {

// The defaults follow what each command needs: 'F' takes neither name, 'L' takes a list, 'S' takes
// a list and a topic. The tests below pass the result to AnswerFault and PostSubject.
PostWhat What(char command, const char* list = "", const char* topic = "") {
  return {command, list, topic};
}

TEST(PostAnswerLines, CrLfBecomesCrAndNothingEndsTheTextOrPosesAsAKludge) {
  // An array, not a pointer, so that sizeof counts past the NUL inside; the minus one drops only
  // the literal's own terminator. A 0x01 at a line's start would make the line a kludge, so it
  // becomes '@', and the NUL becomes a blank. The unfinished last line gains a CR.
  const char answer[] = "RULES: R\r\n--------------------\r\nlf\n\x01MSGID: x\r\nnul\0in\r\nend";
  EXPECT_EQ(AnswerAsLines(std::string_view(answer, sizeof answer - 1)),
            std::string("RULES: R\r--------------------\rlf\r@MSGID: x\rnul in\rend\r"));
  EXPECT_EQ(AnswerAsLines("a\x01b\r\n"), "a\x01b\r");  // only at a line's start
  EXPECT_EQ(AnswerAsLines(""), "");
}

// "aa\rbb\r" is exactly 6 bytes, so size 6 takes both lines and size 5 only the first. The long
// line is cut every 4 bytes, and its CR then opens the last part together with the next line.
TEST(PostParts, SplitAtLineEndsWithinTheSize) {
  struct Case {
    std::string lines;
    size_t size;
    std::vector<std::string> parts;
  } cases[] = {
      {"aa\rbb\rcc\r", 6, {"aa\rbb\r", "cc\r"}},
      {"aa\rbb\rcc\r", 5, {"aa\r", "bb\r", "cc\r"}},
      {"aa\rbb\rcc\r", 9, {"aa\rbb\rcc\r"}},
      {"abcdefgh\rx\r", 4, {"abcd", "efgh", "\rx\r"}},  // a longer line is cut
      {"", 4, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts = SplitAtLineEnds(c.lines, c.size);
    EXPECT_EQ(parts, c.parts) << c.lines << " / " << c.size;
    std::string joined;
    for (const std::string& p : parts) {
      EXPECT_LE(p.size(), c.size);
      joined += p;
    }
    // Joining the parts must give the input back byte for byte: a cut neither drops a CR nor adds
    // one.
    EXPECT_EQ(joined, c.lines);
  }
}

// "* Lost in Space" is a fault only as the sole line below the dashes; with one more line after it
// the answer counts as a document. For 'F' the same "not found" wording is no fault.
TEST(PostAnswerFault, NotFoundEmptyAndAMissingDocumentAreNoPosting) {
  struct Case {
    PostWhat what;
    std::string answer;
    bool fault;
  } cases[] = {
      {What('S', "GENERAL", "RULES"), "RULES: R\r\n--------------------\r\nline\r\n", false},
      {What('S', "GENERAL", "RULES"), "", true},
      {What('S', "NOPE", "RULES"), "FAQ List [NOPE] not found\r\n", true},
      {What('S', "GENERAL", "NOPE"), "Topic 'NOPE' not found!\r\n", true},
      {What('S', "GENERAL", "RULES"), "RULES: R\r\n--------------------\r\n* Lost in Space\r\n",
       true},
      // A document that speaks of it is one.
      {What('S', "GENERAL", "RULES"),
       "RULES: R\r\n--------------------\r\n* Lost in Space\r\nmore\r\n", false},
      {What('L', "NOPE"), "FAQ List [NOPE] not found\r\n", true},
      {What('L', "MAIL"), "[MAIL] Mail\r\nNETMAIL: Netmail\r\n", false},
      // The catalogue's first heading may read like anything.
      {What('F'), "[X] FAQ List [Y] not found\r\n", false},
  };
  for (const Case& c : cases) {
    // Only whether a fault is reported is compared, not its wording.
    EXPECT_EQ(AnswerFault(c.what, c.answer) != nullptr, c.fault) << c.answer;
  }
}

// The subject is the answer's first line with control characters removed, not blanked, so
// "Mail\tand" becomes "Mailand". The part number appears only when there is more than one part.
TEST(PostSubjectText, TheTopicsOrListsLineOrCatalogueWithThePartNumber) {
  std::string answer = "RULES: Rules of this echo\r\n--------------------\r\n";
  EXPECT_EQ(PostSubject(What('S', "GENERAL", "RULES"), answer, 1, 1), "RULES: Rules of this echo");
  EXPECT_EQ(PostSubject(What('S', "GENERAL", "RULES"), answer, 2, 3),
            "RULES: Rules of this echo (2/3)");
  EXPECT_EQ(PostSubject(What('L', "MAIL"), "[MAIL] Mail\tand\x01 more\r\nX: y\r\n", 1, 1),
            "[MAIL] Mailand more");
  EXPECT_EQ(PostSubject(What('F'), "[A] a\r\n", 1, 1), "Catalogue");
  // The text is shortened, not the part number: " (12/50)" takes the last 8 characters, and the
  // whole stays one byte below the field, leaving room for its NUL.
  std::string cut = PostSubject(What('S', "G", "T"), std::string(300, 'x'), 12, 50);
  EXPECT_EQ(cut.size(), kSubjectField - 1);
  EXPECT_EQ(cut.substr(cut.size() - 8), " (12/50)");
}

TEST(PostEchoText, AreaKludgesLinesTearAndOrigin) {
  EchoFields f{"RULES", "2:5020/2", "2:5020/2@fidonet", "quorin-post 9.8.7", "CP437 2",
               "Harbour Light BBS"};
  // The MSGID carries the address with its domain, the origin line the one without. In the
  // expected text the 0x01 before CHRS stands in a literal of its own, because C++ would otherwise
  // read the C as one more hex digit of the escape.
  EXPECT_EQ(EchoText(f, "line 1\rline 2\r", 0x6b3aac79),
            "AREA:RULES\r\x01MSGID: 2:5020/2@fidonet 6b3aac79\r\x01PID: quorin-post 9.8.7\r"
            "\x01" "CHRS: CP437 2\rline 1\rline 2\r--- quorin-post 9.8.7\r"
            " * Origin: Harbour Light BBS (2:5020/2)\r");
  // An empty charset leaves the whole kludge out rather than writing it without a value.
  f.charset.clear();
  EXPECT_EQ(EchoText(f, "", 1).find("CHRS"), std::string::npos);
}

}  // namespace
