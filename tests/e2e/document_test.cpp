// The command S through the real program: which entry it picks, how it copies the document
// byte for byte into the destination, and how the destination's own end is treated.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/profile.h"
#include "core/text_file.h"
#include "tests/e2e/answer.h"
#include "tests/e2e/harness.h"

namespace {

// Stands between the display line and the document in the answers expected below: twenty dashes,
// with the line end left for CrLf to add.
const std::string kDashes = "--------------------";

// A catalogue with a help topic in the list faq whose document is docs/help.txt.
void WriteHelpCatalogue(const Sandbox& box) {
  // WriteCatalogue points BASEPATH at docs/ and creates that folder, so help.txt here means
  // docs/help.txt. The documents themselves are not written, which lets each test supply one, put
  // something else in its place or leave it missing.
  box.WriteCatalogue({"[faq] Questions", "intro intro.txt Start here", "help help.txt How to ask",
                      "[other] Other list", "only only.txt Only here"});
}

// The whole answer for the topic help of WriteHelpCatalogue. The argument is appended as it
// stands, so it must already carry its CR LF ends; an empty one gives an answer that stops after
// the dashes.
std::string Sent(const std::string& copied) {
  return CrLf({"HELP: How to ask", kDashes}) + copied;
}

// ---- Which answer ----

TEST(SendDocument, DocumentIsSentAfterDisplayLineAndDashes) {
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/help.txt", "Ask politely.\r\nWait a day.\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}),
               CrLf({"HELP: How to ask", kDashes, "Ask politely.", "Wait a day."}));
  // The same request with a small command letter, the options in the other order and the names in
  // other letter cases must give the same bytes, with HELP still in capitals in the display line.
  ExpectAnswer(Ask(box, {"s", "-c", "Help", "-s", "FAQ"}),
               CrLf({"HELP: How to ask", kDashes, "Ask politely.", "Wait a day."}));
}

TEST(SendDocument, MissingListGivesTheListLineOnly) {
  Sandbox box;
  WriteHelpCatalogue(box);
  // The document exists, so its absence from the answers comes from the failed list lookup and not
  // from a file that cannot be opened.
  box.Write("docs/help.txt", "x\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "nosuch", "-C", "help"}), "FAQ List [NOSUCH] not found\r\n");
  // Without -S no list is found, even though -C names an existing topic.
  ExpectAnswer(Ask(box, {"S", "-C", "help"}), "FAQ List [] not found\r\n");
}

TEST(SendDocument, MissingTopicGivesTheTopicLineOnly) {
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/only.txt", "x\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "nosuch"}), "Topic 'NOSUCH' not found!\r\n");
  // Without -C the whole list is walked for the empty topic.
  ExpectAnswer(Ask(box, {"S", "-S", "faq"}), "Topic '' not found!\r\n");
  // A topic of another list is not in this one.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "only"}), "Topic 'ONLY' not found!\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "other", "-C", "help"}), "Topic 'HELP' not found!\r\n");
}

TEST(SendDocument, LongMissingTopicIsNotCut) {
  if (kCommandTailLimit != 0) GTEST_SKIP() << "the command tail cannot carry 255 characters";
  Sandbox box;
  WriteHelpCatalogue(box);
  // The topic comes back in capitals and at its full 255 characters, so neither the command line
  // nor the message may shorten it.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", std::string(255, 't')}),
               "Topic '" + std::string(255, 'T') + "' not found!\r\n");
}

TEST(SendDocument, FirstOfTwoEntriesWithTheSameTopic) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "help first.txt First", "help second.txt Second"});
  box.Write("docs/first.txt", "first\r\n");
  box.Write("docs/second.txt", "second\r\n");
  // Both documents exist, so a search that went on to the later entry would show up as "HELP:
  // Second" and the other text.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), CrLf({"HELP: First", kDashes, "first"}));
}

TEST(SendDocument, FirstOfTwoListsWithTheSameName) {
  Sandbox box;
  box.WriteCatalogue({"[faq] First", "one one.txt One", "[faq] Second", "two two.txt Two"});
  box.Write("docs/two.txt", "two\r\n");
  // The topic two stands only under the second [faq]. The search settles on the first list of that
  // name and ends where the next list begins, so lists with equal names are not merged, even
  // though the document is there.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "two"}), "Topic 'TWO' not found!\r\n");
}

TEST(SendDocument, DocumentThatDoesNotOpenIsLostInSpace) {
  // The display line and the dashes are part of the answer even when the document fails to open;
  // the last line takes the place of its text.
  const std::string lost = CrLf({"HELP: How to ask", kDashes, "* Lost in Space"});
  {
    SCOPED_TRACE("missing file");
    Sandbox box;
    WriteHelpCatalogue(box);
    ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), lost);
  }
  {
    SCOPED_TRACE("a folder");
    Sandbox box;
    WriteHelpCatalogue(box);
    box.MakeFolder("docs/help.txt");
    ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), lost);
  }
}

TEST(SendDocument, UnreadableDocumentIsLostInSpace) {
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/help.txt", "secret\r\n");
  chmod(box.Path("docs/help.txt").c_str(), 0);
  // Mode 0 does not stop a process with root's rights, so the test asks the system whether the
  // file is still readable and skips if it is.
  if (access(box.Path("docs/help.txt").c_str(), R_OK) == 0) {
    GTEST_SKIP() << "running with the power to read any file";
  }
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}),
               CrLf({"HELP: How to ask", kDashes, "* Lost in Space"}));
}

// A document that is there but cannot be opened for want of a free handle: the run reports
// the failure instead of answering that the document is missing.
TEST(SendDocument, NoFreeHandleForTheDocumentIsAnInputOutputError) {
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/help.txt", "present\r\n");
  box.Write("dest", "before\r\n");
  RunOptions options;
  // Handles are numbered from 0, so a limit of 5 allows 0 to 4 and the document would need number
  // 5. A change in how many files the program holds open at that moment means changing this number
  // and the 6 below.
  options.openFileLimit = 5;  // standard input, output and error, the control file, dest
  RunResult r = box.Run({"S", "dest", "-S", "faq", "-C", "help"}, options);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "I/O error\r\n");
  // The display line and the dashes were already written when the open failed, and they stay in
  // the destination after the earlier content; the failing run does not take them back.
  EXPECT_EQ(box.Read("dest"), "before\r\n" + CrLf({"HELP: How to ask", kDashes}))
      << "no \"* Lost in Space\" for a document that is there";
  // With one handle more the same run answers.
  options.openFileLimit = 6;
  // Emptied first, because the failed run left its heading there and the next answer would be
  // appended to it.
  box.Write("dest", "");
  r = box.Run({"S", "dest", "-S", "faq", "-C", "help"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(box.Read("dest"), Sent("present\r\n"));
}

// ---- Where the document is found ----

TEST(SendDocument, BasePathIsJoinedWithoutASeparator) {
  Sandbox box;
  box.MakeFolder("docs");
  box.Write("docs/help.txt", "in the folder\r\n");
  box.Write("docshelp.txt", "joined name\r\n");
  // BASEPATH has no slash at its end here, so "docs" and "help.txt" join to "docshelp.txt" beside
  // the folder. Both files exist and their texts tell which was opened. WriteCatalogue cannot be
  // used, as it writes the slash itself.
  box.WriteControl(CrLf({"MAILPATH " + box.folder() + "/mail/", "BASEPATH " + box.folder() + "/docs",
                         "[faq] Questions", "help help.txt How to ask"}));
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), Sent("joined name\r\n"));
}

TEST(SendDocument, DocumentNameMatchesInAnyLetterCase) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "help HELP.TXT How to ask", "exact Help.txt Exact",
                      "other ReadMe.Txt Other"});
  // Two names that differ only in case need a file system that keeps them apart. For HELP.TXT
  // neither is exact, and 'H' (72) sorts before 'h' (104), so Help.txt is taken.
  box.Write("docs/Help.txt", "capital\r\n");
  box.Write("docs/help.txt", "small\r\n");
  box.Write("docs/readme.txt", "readme\r\n");
  // No exact match: the first name in byte order.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), Sent("capital\r\n"));
  // An exact match wins.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "exact"}),
               CrLf({"EXACT: Exact", kDashes, "capital"}));
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "other"}),
               CrLf({"OTHER: Other", kDashes, "readme"}));
}

TEST(SendDocument, DocumentInASubfolder) {
  Sandbox box;
  // Folder and file name both differ in case from what is on disk (sub against Sub, Help.txt
  // against help.TXT), so each part of the path has to be matched, not just the last.
  box.WriteCatalogue({"[faq] Questions", "help sub/Help.txt How to ask"});
  box.MakeFolder("docs/Sub");
  box.Write("docs/Sub/help.TXT", "nested\r\n");
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}), Sent("nested\r\n"));
}

// ---- How the document is copied ----

struct CopyCase {
  // Becomes the end of the test's name, so GoogleTest needs it to be unique in the table and made
  // of letters, digits and underscores.
  const char* name;
  std::string document;
  std::string copied;  // what follows the dashes
};

// Builds strings with zero bytes in them; a std::string made from a plain literal would stop at
// the first zero.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

const std::string kLine300(300, 'x');
// The letters run through the alphabet instead of repeating one, so that a piece copied to the
// wrong place can show, which equal letters would hide.
const std::string kLine200k = [] {
  std::string s;
  for (int i = 0; i < 200000; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}();
// Sizes that put a line end across the reader's buffer boundary.
const std::string kUpToBoundary(kTextBufferSize - 1, 'b');

// CR, LF and CR LF each end one line and come out as CR LF, so "a\n\rb" holds an empty line
// between a and b. Byte 26 ends the document, and an unfinished last line, also one cut by that
// byte, gets a line end. With kUpToBoundary in front, a CR is the last byte of the first buffer
// and its LF the first of the next, yet they must count as one end. Literals are split after \x1a
// where needed, because a hex escape swallows following hex digits: "\x1a" "after" would otherwise
// begin with \x1aaf.
const CopyCase kCopies[] = {
    {"empty", "", ""},
    {"crlf", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
    {"no_final_line_end", "one\r\ntwo", "one\r\ntwo\r\n"},
    {"lf_only", "one\ntwo\n", "one\r\ntwo\r\n"},
    {"cr_only", "one\rtwo\r", "one\r\ntwo\r\n"},
    {"mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
    {"cr_then_crlf", "a\r\r\nb\n\r\nc", "a\r\n\r\nb\r\n\r\nc\r\n"},
    {"lf_cr", "a\n\rb", "a\r\n\r\nb\r\n"},
    {"empty_lines", "\n\r\n\r", "\r\n\r\n\r\n"},
    {"sub_mid_line", "one\r\ntw\x1ao\r\nthree\r\n", "one\r\ntw\r\n"},
    {"sub_after_line_end", "one\r\n\x1a" "rest\r\n", "one\r\n"},
    {"sub_first", "\x1a" "all hidden\r\n", ""},
    {"sub_between_cr_lf", "one\r\x1a\ntwo", "one\r\n"},
    {"nul_and_ff", Bytes({'a', 0, 'b', 0xff, 13, 10, 0xff, 0, 0x80}),
     Bytes({'a', 0, 'b', 0xff, 13, 10, 0xff, 0, 0x80, 13, 10})},
    {"control_characters", "\t\x01\x7f\x1b[0m\r\n", "\t\x01\x7f\x1b[0m\r\n"},
    {"line_300_whole", kLine300 + "\r\nnext\r\n", kLine300 + "\r\nnext\r\n"},
    {"line_300_lf", kLine300 + "\nnext", kLine300 + "\r\nnext\r\n"},
    {"line_300_then_sub", kLine300 + "\x1a", kLine300 + "\r\n"},
    {"line_200000_whole", kLine200k + "\r\nend\r\n", kLine200k + "\r\nend\r\n"},
    {"line_200000_no_end", kLine200k, kLine200k + "\r\n"},
    {"crlf_across_buffers", kUpToBoundary + "\r\nafter\r\n", kUpToBoundary + "\r\nafter\r\n"},
    {"lone_cr_at_buffer_end", kUpToBoundary + "\rafter", kUpToBoundary + "\r\nafter\r\n"},
    {"lf_at_buffer_start", kUpToBoundary + "b\nafter", kUpToBoundary + "b\r\nafter\r\n"},
    {"sub_at_buffer_start", kUpToBoundary + "b\x1a" "after", kUpToBoundary + "b\r\n"},
};

// Holds no state: every row gets its own sandbox in the test body, so rows can run alone or in any
// order.
class DocumentCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(DocumentCopy, CopiedWithCrLfLineEnds) {
  const CopyCase& c = GetParam();
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/help.txt", c.document);
  Answer a = Ask(box, {"S", "-S", "faq", "-C", "help"});
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.output, "");
  // A failed EXPECT_EQ prints both strings, which is helpful for short rows but would flood the
  // log with up to 200000 characters. Long rows compare the sizes first and then the bytes as a
  // plain true or false.
  if (c.document.size() < 1000) {
    EXPECT_EQ(a.dest, Sent(c.copied));
  } else {
    EXPECT_EQ(a.dest.size(), Sent(c.copied).size());
    EXPECT_TRUE(a.dest == Sent(c.copied)) << "the copy differs";
  }
  // The document itself is left as it was.
  EXPECT_TRUE(box.Read("docs/help.txt") == c.document);
}

INSTANTIATE_TEST_SUITE_P(SendDocument, DocumentCopy, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The destination's own content ----

struct DestCase {
  const char* name;
  std::string before;
  std::string kept;  // what remains of it in front of the answer
};

const std::string kTail128(128, 't');

// Only the last 128 bytes are searched for byte 26, and the file is cut at the first one found
// there. "x\x1a" plus 127 letters is 129 bytes, so the window starts at index 1, right on the
// mark, and "x" remains. With 128 letters it starts at index 2 and the mark stays as ordinary
// content. A mark before the window does not stop a later one inside it from cutting.
const DestCase kDests[] = {
    {"empty", "", ""},
    {"crlf_lines", "old\r\nlines\r\n", "old\r\nlines\r\n"},
    {"no_final_line_end", "no end", "no end"},
    {"lf_and_odd_bytes", Bytes({'a', 10, 0, 0xff, 13}), Bytes({'a', 10, 0, 0xff, 13})},
    {"ends_crlf_sub", "old\r\n\x1a", "old\r\n"},
    {"sub_then_junk", "old\r\n\x1a" "junk\r\n", "old\r\n"},
    {"two_subs", "ab\x1a" "c\x1a", "ab"},
    {"only_sub", "\x1a", ""},
    {"sub_first_byte_of_window", "x\x1a" + std::string(127, 't'), "x"},
    {"sub_before_window", "x\x1a" + kTail128, "x\x1a" + kTail128},
    {"sub_before_and_in_window", "x\x1a" + kTail128 + "\x1ay", "x\x1a" + kTail128},
};

class Destination : public testing::TestWithParam<DestCase> {};

TEST_P(Destination, KeptByteForByteExceptAnEndMark) {
  const DestCase& c = GetParam();
  Sandbox box;
  WriteHelpCatalogue(box);
  box.Write("docs/help.txt", "doc\r\n");
  // The third argument of Ask is what the destination holds before the run. No line end is put
  // between old content and answer: "no end" is followed directly by "HELP: How to ask".
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "help"}, c.before), c.kept + Sent("doc\r\n"));
  // The same rule for an answer that is a single line.
  ExpectAnswer(Ask(box, {"S", "-S", "faq", "-C", "none"}, c.before),
               c.kept + "Topic 'NONE' not found!\r\n");
}

INSTANTIATE_TEST_SUITE_P(SendDocument, Destination, testing::ValuesIn(kDests),
                         [](const testing::TestParamInfo<DestCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
