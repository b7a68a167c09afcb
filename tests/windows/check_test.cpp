// quorin-check.exe end to end on Windows: a table of control files with one mistake each that
// only Windows makes (its absolute paths, "\" and "/" ending folders, device names, files held
// open), the exact findings and exit code, and what quorin.exe then does with the same file.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/windows/harness.h"

namespace {

// "{D}" stands for the sandbox folder (ending with "\"), "{E:N}" for the system's words for the
// error N, as the checker prints them.
std::string SystemWords(DWORD error) {
  char text[512];
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders such as %1 as they are, which is needed
  // because no arguments are passed for them. On failure the length is 0, and the result is an
  // empty string.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, text, sizeof text, nullptr);
  std::string words(text, length);
  // System messages usually end with a period and a line end, while the findings put the words in
  // parentheses inside a sentence, so everything of that kind is taken off the end.
  while (!words.empty() && (words.back() == '\r' || words.back() == '\n' || words.back() == '.' ||
                            words.back() == ' ')) {
    words.pop_back();
  }
  return words;
}

// Replaces the markers in two passes, folders first. After each replacement the search goes on
// behind the inserted text, so inserted words are not expanded again in the same pass. Text
// without markers comes back unchanged.
std::string Expand(std::string text, const std::string& folder) {
  for (size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at)) {
    text.replace(at, 3, folder);
    at += folder.size();
  }
  for (size_t at = text.find("{E:"); at != std::string::npos; at = text.find("{E:", at)) {
    // For "{E:3}" the number starts 3 characters after the brace and is 1 character long, and the
    // replacement covers all 5. A marker must have its closing brace and a decimal number, or
    // std::stoul throws or the length comes out wrong.
    size_t end = text.find('}', at);
    DWORD error = static_cast<DWORD>(std::stoul(text.substr(at + 3, end - at - 3)));
    std::string words = SystemWords(error);
    text.replace(at, end + 1 - at, words);
    at += words.size();
  }
  return text;
}

const std::string kMail = "MAILPATH {D}MAIL\\";
const std::string kBase = "BASEPATH {D}DOCS\\";
const std::string kAddress = "ADDRESS 2:5020/1";
const std::string kList = "[a] List A";
// The answer for a document that does not open. quorin still ends with exit code 0 then, which is
// why the rows using it leave the exit code of Consequence at its default.
const std::string kLost = "A: First\r\n--------------------\r\n* Lost in Space\r\n";

// The defaults describe a run that ends with 0 and prints nothing, so a row needs to give only the
// command line and the answer.
struct Consequence {
  std::string tail;  // quorin's command line after its name; the answer goes to dest.txt
  std::string answer;
  int exitCode = 0;
  std::string output = "";
};

// The exitCode here is the checker's, the one inside quorin is that of quorin.exe. A row with
// nullopt there checks the findings alone, and setup can be left out when the standard folders are
// enough.
struct Case {
  std::string name;
  std::vector<std::string> control;  // its lines, "{D}" expanded
  std::vector<std::string> findings;  // the report before its summary line, "{D}" expanded
  int exitCode;
  std::optional<Consequence> quorin;
  std::function<void(const WinSandbox&)> setup = {};
};

// Drops the CR that std::getline leaves before each LF. Empty lines are kept, but a line end at
// the end of the output adds no empty line after it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The findings name lines by their place in the row's control list: BASEPATH is the third entry
// and the document the fifth, so moving or adding an entry changes the expected numbers. Rows with
// an error expect exit code 1, while the note about a missing mail folder leaves it at 0.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a control file without mistakes",
       {kAddress, kMail, kBase, kList, "a a.txt First"},
       {},
       0,
       Consequence{"S dest.txt -S a -C a", "A: First\r\n--------------------\r\nAlpha\r\n"}},
      {"a BASEPATH with \"/\" for \"\\\", which Windows opens as well",
       {kAddress, kMail, "BASEPATH {D}DOCS/", kList, "a a.txt First"},
       {},
       0,
       Consequence{"S dest.txt -S a -C a", "A: First\r\n--------------------\r\nAlpha\r\n"}},
      {"a relative BASEPATH",
       {kAddress, kMail, "BASEPATH DOCS\\", kList, "a a.txt First"},
       {"QUORIN.CTL:3: error: BASEPATH \"DOCS\\\" is relative: quorin looks for the documents "
        "from the working folder of whoever runs it (the robot, a mailer), so a request run from "
        "another folder is answered with \"* Lost in Space\"; write an absolute path (the "
        "documents are checked from this folder)"},
       1,
       std::nullopt},
      // "\DOCS\" is on whichever drive is the current one of the run.
      {"a BASEPATH without a drive",
       {kAddress, kMail, "BASEPATH \\DOCS\\", kList, "a a.txt First"},
       {"QUORIN.CTL:3: error: BASEPATH \"\\DOCS\\\" is relative: quorin looks for the "
        "documents from the working folder of whoever runs it (the robot, a mailer), so a "
        "request run from another folder is answered with \"* Lost in Space\"; write an "
        "absolute path (the documents are checked from this folder)",
        "QUORIN.CTL:5: error: document \"a.txt\" of topic \"A\": \"\\DOCS\\a.txt\" does not "
        "open ({E:3}): quorin answers \"* Lost in Space\""},
       1,
       std::nullopt},
      {"a BASEPATH without its closing \"\\\"",
       {kAddress, kMail, "BASEPATH {D}DOCS", kList, "a a.txt First"},
       {"QUORIN.CTL:5: warning: BASEPATH \"{D}DOCS\" of line 3 does not end with \"\\\": a "
        "document's name is joined to it directly, so \"a.txt\" is read as \"{D}DOCSa.txt\"",
        "QUORIN.CTL:5: error: document \"a.txt\" of topic \"A\": \"{D}DOCSa.txt\" does not open "
        "({E:2}): quorin answers \"* Lost in Space\""},
       1,
       Consequence{"S dest.txt -S a -C a", kLost}},
      {"a mail folder that is not there",
       {kAddress, "MAILPATH {D}NETMAIL\\", kBase, kList, "a a.txt First"},
       {"QUORIN.CTL:2: note: the mail folder \"{D}NETMAIL\\\" does not exist: quorin never reads "
        "it, but quorin-robot cannot answer its netmail"},
       0,
       std::nullopt},
      {"a document named like a device",
       {kAddress, kMail, kBase, kList, "a COM1.TXT First"},
       {"QUORIN.CTL:5: warning: document \"COM1.TXT\" of topic \"A\": \"COM1.TXT\" names a "
        "device on Windows, whatever its extension, so the same catalogue there answers \"* Lost "
        "in Space\"; rename the document",
        "QUORIN.CTL:5: error: document \"COM1.TXT\" of topic \"A\": \"{D}DOCS\\COM1.TXT\" does "
        "not open (a device, not a file): quorin answers \"* Lost in Space\""},
       1,
       Consequence{"S dest.txt -S a -C a", kLost}},
      {"a document that is a folder",
       {kAddress, kMail, kBase, kList, "a sub First"},
       {"QUORIN.CTL:5: error: document \"sub\" of topic \"A\": \"{D}DOCS\\sub\" does not open (a "
        "folder): quorin answers \"* Lost in Space\""},
       1,
       Consequence{"S dest.txt -S a -C a", kLost},
       [](const WinSandbox& box) { box.MakeFolder("DOCS\\sub"); }},
      {"a document that is not there",
       {kAddress, kMail, kBase, kList, "a gone.txt First"},
       {"QUORIN.CTL:5: error: document \"gone.txt\" of topic \"A\": \"{D}DOCS\\gone.txt\" does "
        "not open ({E:2}): quorin answers \"* Lost in Space\""},
       1,
       Consequence{"S dest.txt -S a -C a", kLost}},
  };
  return cases;
}

// The checker beside quorin.exe in a sandbox of its own, with the folders MAIL\ and DOCS\ and
// the document DOCS\a.txt.
struct CheckBox {
  WinSandbox box;
  CheckBox() {
    box.AddProgram(QUORIN_CHECK_BINARY, "QUORIN-CHECK.EXE");
    box.MakeFolder("MAIL");
    box.MakeFolder("DOCS");
    box.Write("DOCS\\a.txt", "Alpha\r\n");
  }
  // RunLine takes a whole command line, program included, unlike box.Run, which is given only what
  // follows quorin's name. An empty tail adds no blank after the program.
  WinRun Check(const std::string& tail) const {
    return box.RunLine(box.Path("QUORIN-CHECK.EXE") + (tail.empty() ? "" : " " + tail));
  }
};

// Each row is run through the checker and, where it has a consequence, through quorin with the
// same control file, so a finding that says "Lost in Space" is held against the answer really
// written.
TEST(WindowsCheck, EachWindowsMistakeItsFindingAndWhatQuorinDoes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new sandbox for each row keeps folders made by one setup, and an earlier control file or
    // answer, out of the next row.
    CheckBox checkBox;
    const WinSandbox& box = checkBox.box;
    if (c.setup) c.setup(box);
    std::vector<std::string> control;
    for (const std::string& line : c.control) control.push_back(Expand(line, box.folder()));
    box.Write("QUORIN.CTL", CrLf(control));
    // The name is typed in another case than the file was written in. Windows opens it all the
    // same, and the report is expected to say QUORIN.CTL.
    WinRun run = checkBox.Check("QUORIN.Ctl");
    std::vector<std::string> lines = Lines(run.output);
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The
    // summary's wording is not compared; the line is then removed so that the findings must match
    // exactly, with none extra.
    EXPECT_EQ(lines.back().rfind("QUORIN.CTL: ", 0), 0u) << "the summary comes last";
    lines.pop_back();
    std::vector<std::string> expected;
    for (const std::string& f : c.findings) expected.push_back(Expand(f, box.folder()));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Rows without a consequence end here; the checks below dereference c.quorin.
    if (!c.quorin) continue;
    box.Write("dest.txt", "");
    WinRun q = box.Run(c.quorin->tail);
    EXPECT_EQ(q.exitCode, c.quorin->exitCode);
    EXPECT_EQ(q.output, c.quorin->output);
    EXPECT_EQ(box.Read("dest.txt"), c.quorin->answer);
  }
}

// A document that another program holds open without sharing is there: quorin fails the run
// ("I/O error"), and the checker says so rather than call it missing.
TEST(WindowsCheck, ADocumentHeldOpenByAnotherProgramIsAFailedRead) {
  CheckBox checkBox;
  const WinSandbox& box = checkBox.box;
  box.Write("QUORIN.CTL", CrLf({Expand(kAddress, box.folder()), Expand(kMail, box.folder()),
                               Expand(kBase, box.folder()), kList, "a a.txt First"}));
  // A share mode of 0 makes other attempts to open the file fail until the handle is closed, so
  // both programs have to run before CloseHandle.
  HANDLE held = CreateFileA(box.Path("DOCS\\a.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  WinRun run = checkBox.Check("QUORIN.Ctl");
  box.Write("dest.txt", "");
  WinRun q = box.Run("S dest.txt -S a -C a");
  // Closed before the checks on the output: a failing ASSERT_EQ returns from the test at once and
  // would leave the handle open.
  CloseHandle(held);
  std::vector<std::string> lines = Lines(run.output);
  // One finding and the summary, nothing else. The size is asserted because lines[0] is read next.
  ASSERT_EQ(lines.size(), 2u) << run.output;
  EXPECT_EQ(lines[0], "QUORIN.CTL:5: error: document \"a.txt\" of topic \"A\": \"" + box.folder() +
                          "DOCS\\a.txt\" does not open (" + SystemWords(ERROR_SHARING_VIOLATION) +
                          "): quorin ends such a run with \"I/O error\"");
  EXPECT_EQ(run.exitCode, 1);
  // Here quorin ends with 1 and an error text, whereas for a missing document it ends with 0 and
  // writes "* Lost in Space" as its answer.
  EXPECT_EQ(q.exitCode, 1);
  EXPECT_EQ(q.output, "I/O error\r\n");
}

// Without a file named, the checker checks the control file of the quorin.exe beside it; its
// usage says which, and names its manual.
TEST(WindowsCheck, WithoutAFileItChecksTheControlFileOfTheQuorinBesideIt) {
  CheckBox checkBox;
  const WinSandbox& box = checkBox.box;
  box.Write("quorin.ctl", CrLf({Expand(kAddress, box.folder()), Expand(kMail, box.folder()),
                               Expand(kBase, box.folder()), kList, "a gone.txt First"}));
  WinRun run = checkBox.Check("");
  EXPECT_EQ(run.exitCode, 1);
  // With no name on the command line the finding starts with the full path of the control file.
  // Only this part is searched for, so the rest of the report may change freely.
  EXPECT_NE(run.output.find(box.folder() + "quorin.ctl:5: error: document \"gone.txt\""),
            std::string::npos)
      << run.output;
  // The usage ends with 0 even though the control file beside the program has an error, so --help
  // does not report the result of a check.
  WinRun help = checkBox.Check("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Without CONTROLFILE it checks " + box.folder() + "quorin.ctl\r\n"),
            std::string::npos)
      << help.output;
  EXPECT_NE(help.output.find("See QUORIN-CHECK.TXT beside the program.\r\n"), std::string::npos)
      << help.output;
}

}  // namespace
