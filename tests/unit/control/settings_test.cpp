// ReadSettingsFrom over real files: the error each fault gives (the messages quorin prints), the
// values in their written case, where the reading stops; and what the observer is told of each
// line: number, text as written, length before the cut, line end, kind, value, completion.
#include "control/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/catalogue.h"
#include "core/host.h"
#include "core/profile.h"

namespace {

// Goes by the stored length, not by a closing zero, so a zero character inside the text is kept
// and can be compared.
std::string S(const ShortText& t) { return std::string(t.chars, t.length); }

// A temporary file holding bytes, open for reading.
class OpenFile {
 public:
  // The checks are EXPECT because ASSERT returns from the function it fails in, which a
  // constructor does not allow. The bytes are written and the descriptor closed before OpenRead
  // opens the file again by its name.
  explicit OpenFile(const std::string& bytes) {
    char name[] = "/tmp/quorin-settings-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    path_ = name;
    EXPECT_EQ(OpenRead(file, MakeText(path_.c_str())), 0);
  }
  ~OpenFile() {
    CloseFile(file);
    unlink(path_.c_str());
  }
  // Public so that tests can hand the same file to one reader after another; each goes on from
  // where the last one stopped.
  TextFile file;

 private:
  std::string path_;
};

// Both paths start empty and must be found in the file. The address starts at its default, so a
// file without an ADDRESS line can still be complete.
SettingsValues Fresh() { return SettingsValues{ShortText{}, ShortText{}, kDefaultAddress, {}}; }

// Owns its strings, so a test can examine each line after the reading has moved on.
struct Seen {
  int64_t number;
  std::string text;
  int64_t fullLength;
  LineEnd end;
  ControlRegion region;
  ControlLineKind kind;
  std::string value;
  SettingsError error;
  bool completes;
  std::string name, file, display;
};

class Recorder final : public ControlObserver {
 public:
  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    // The values fill Seen by position; this order must follow the order of its fields.
    seen.push_back({line.number, S(line.text), line.fullLength, line.end, r.region, r.kind,
                    S(r.value), r.error, r.completesSettings, S(r.entry.name), S(r.entry.file),
                    S(r.entry.display)});
  }
  std::vector<Seen> seen;
};

// A bad value ends the reading at its own line: the bare ADDRESS gives its error although both
// paths follow it. An end of file before both paths are known gives "Missing parameters", and a
// key behind a ";" does not count. "0:1/2" reads as numbers but is refused for its zone 0.
TEST(ReadSettingsFrom, EachFaultGivesTheMessageQuorinPrints) {
  struct Case {
    std::string bytes;
    SettingsError error;
    const char* message;
  };
  const Case cases[] = {
      {"", SettingsError::kMissingParameters, "Missing parameters"},
      {"MAILPATH /m/\r\n; BASEPATH /b/\r\n", SettingsError::kMissingParameters,
       "Missing parameters"},
      {"ADDRESS\r\nMAILPATH /m/\r\nBASEPATH /b/\r\n", SettingsError::kInvalidAddress,
       "Invalid address"},
      {"ADDRESS 2:450\r\n", SettingsError::kInvalidAddress, "Invalid address"},
      {"ADDRESS 0:1/2\r\n", SettingsError::kInvalidAddress, "Invalid address"},
      {"MAILPATH ;x\r\n", SettingsError::kInvalidMailPath, "Invalid path to *.MSG"},
      {"MAILPATH /m/\r\nBASEPATH   \r\n", SettingsError::kInvalidBasePath,
       "Invalid path to document base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    OpenFile f(c.bytes);
    SettingsValues values = Fresh();
    SettingsError error = ReadSettingsFrom(f.file, values, nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_STREQ(SettingsErrorMessage(error), c.message);
  }
  // No file here brings about a lost read, so only its message is checked.
  EXPECT_STREQ(SettingsErrorMessage(SettingsError::kLostRead), "I/O error");
}

// The keys match in any case, and a comment after a path is cut off together with the blank before
// it.
TEST(ReadSettingsFrom, PathsKeepTheirWrittenCaseAndTheReadingStopsAfterTheCompletingLine) {
  OpenFile f(
      "; top\r\n"
      "  mailpath /Var/Mail/ ; netmail\r\n"
      "Address 2:5020/1.7@FidoNet\r\n"
      "BasePath /srv/Docs/\r\n"
      "[A] List A\r\n");
  SettingsValues values = Fresh();
  ASSERT_EQ(ReadSettingsFrom(f.file, values, nullptr), SettingsError::kNone);
  EXPECT_EQ(S(values.MailPath), "/Var/Mail/");
  EXPECT_EQ(S(values.BasePath), "/srv/Docs/");
  EXPECT_EQ(values.Address.zone, 2);
  EXPECT_EQ(values.Address.net, 5020);
  EXPECT_EQ(values.Address.node, 1);
  EXPECT_EQ(values.Address.point, 7);
  EXPECT_EQ(S(values.Domain), "FidoNet");
  // The next line read from the same file is the heading, so the settings reader took nothing
  // beyond the line that completed it.
  EXPECT_EQ(S(ReadLine(f.file)), "[A] List A");
}

TEST(ReadSettingsFrom, ObserverSeesEveryLineAsWrittenWithWhatItWasTakenFor) {
  // With "Notes " before it the line has 306 characters, more than the 255 a ShortText holds, so
  // the text is cut while fullLength still tells the true length.
  std::string longValue(300, 'x');
  OpenFile f(
      "\xEF\xBB\xBFMAILPATH /m/\r\n"  // 1: a byte-order mark hides the key
      "\r\n"                          // 2
      "  ; Comment\n"                 // 3
      "RobotName Faq\r"               // 4
      "mailpath /Mail/ ;x\r\n"        // 5
      "ADDRESS 2:450/100@net\r\n"     // 6
      "Notes " + longValue + "\r\n"   // 7
      "BasePath /B/\r\n"              // 8: completes
      "MAILPATH /late/\r\n");         // not read by the settings reader
  SettingsValues values = Fresh();
  Recorder r;
  ASSERT_EQ(ReadSettingsFrom(f.file, values, &r), SettingsError::kNone);
  using K = ControlLineKind;
  // Nine lines are in the file; the eighth completes the settings and the ninth is never reported.
  ASSERT_EQ(r.seen.size(), 8u);
  EXPECT_EQ(r.seen[0].text, "\xEF\xBB\xBFMAILPATH /m/");
  EXPECT_EQ(r.seen[0].kind, K::kOtherSetting);
  EXPECT_EQ(r.seen[0].end, LineEnd::kCrLf);
  EXPECT_EQ(r.seen[1].kind, K::kBlank);
  EXPECT_EQ(r.seen[2].kind, K::kComment);
  EXPECT_EQ(r.seen[2].text, "  ; Comment");
  EXPECT_EQ(r.seen[2].end, LineEnd::kLf);
  EXPECT_EQ(r.seen[3].kind, K::kOtherSetting);
  EXPECT_EQ(r.seen[3].end, LineEnd::kCr);
  EXPECT_EQ(r.seen[4].kind, K::kMailPath);
  EXPECT_EQ(r.seen[4].value, "/Mail/");
  EXPECT_EQ(r.seen[5].kind, K::kAddress);
  // The observer gets the address in upper case, unlike the paths, which keep their written case.
  EXPECT_EQ(r.seen[5].value, "2:450/100@NET");
  EXPECT_EQ(r.seen[6].fullLength, 306);
  EXPECT_EQ(r.seen[6].text.size(), 255u);
  EXPECT_EQ(r.seen[7].kind, K::kBasePath);
  EXPECT_EQ(r.seen[7].value, "/B/");
  for (size_t i = 0; i < r.seen.size(); ++i) {
    EXPECT_EQ(r.seen[i].number, static_cast<int64_t>(i + 1));
    EXPECT_EQ(r.seen[i].region, ControlRegion::kSettings);
    EXPECT_EQ(r.seen[i].completes, i == 7) << "line " << i + 1;
    EXPECT_EQ(r.seen[i].error, SettingsError::kNone);
  }
  EXPECT_EQ(S(values.MailPath), "/Mail/");
}

TEST(ReadSettingsFrom, ObserverIsToldOfTheLineThatEndsTheReadingWithAFault) {
  OpenFile f("MAILPATH /m/\r\nADDRESS 2:450/100 ; main\r\nBASEPATH /b/\r\n");
  SettingsValues values = Fresh();
  Recorder r;
  EXPECT_EQ(ReadSettingsFrom(f.file, values, &r), SettingsError::kInvalidAddress);
  // The faulty line is reported before the reading ends, and the BASEPATH after it is not. The
  // address fails because " ; main" runs on from the node with no "@" to part them.
  ASSERT_EQ(r.seen.size(), 2u);
  EXPECT_EQ(r.seen[1].number, 2);
  EXPECT_EQ(r.seen[1].error, SettingsError::kInvalidAddress);
  EXPECT_FALSE(r.seen[1].completes);
}

// The catalogue readers go on numbering where the settings stopped, and tell the observer of
// the lines the heading search passes over as well as those it returns.
TEST(CatalogueObserver, NumbersEveryLineTheReadersRead) {
  std::string big(70000, 'd');  // longer than the read buffer
  OpenFile f(
      "MAILPATH /m/\r\nBASEPATH /b/\r\n"  // 1, 2
      "stray stray.txt Before any list\r\n"  // 3
      "[Faq] Questions\r\n"                   // 4
      "  help Help.TXT  How to ask\r\n"       // 5
      "; comment\r\n"                         // 6
      "[broken\r\n"                           // 7
      "long x.txt " + big + "\r\n"            // 8
      "[B]\x1a" "after the end mark\r\n");    // 9
  SettingsValues values = Fresh();
  Recorder r;
  ASSERT_EQ(ReadSettingsFrom(f.file, values, &r), SettingsError::kNone);
  EXPECT_EQ(S(NextListHeadingFrom(f.file, &r)), "FAQ");
  // DisplayLine and TopicFile are shared variables that the readers fill besides their return
  // value, so they must be looked at before the next call.
  EXPECT_EQ(S(DisplayLine), "[FAQ] Questions");
  EXPECT_EQ(S(NextTopicFrom(f.file, &r)), "HELP");
  EXPECT_EQ(S(TopicFile), "Help.TXT");
  EXPECT_EQ(S(NextTopicFrom(f.file, &r)), "");  // the broken heading ends the list
  EXPECT_EQ(S(NextListHeadingFrom(f.file, &r)), "B");
  // The 1A byte ends the file for the readers, and the words after it are never read.
  EXPECT_EQ(S(NextListHeadingFrom(f.file, &r)), "");
  EXPECT_TRUE(AtEnd(f.file));
  using K = ControlLineKind;
  const std::vector<std::pair<int64_t, K>> expected = {
      {1, K::kMailPath}, {2, K::kBasePath}, {3, K::kTopic},         {4, K::kHeading},
      {5, K::kTopic},    {6, K::kComment},  {7, K::kBrokenHeading}, {8, K::kTopic},
      {9, K::kHeading}};
  ASSERT_EQ(r.seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.seen[i].number, expected[i].first);
    EXPECT_EQ(r.seen[i].kind, expected[i].second) << "line " << i + 1;
    EXPECT_EQ(r.seen[i].region, i < 2 ? ControlRegion::kSettings : ControlRegion::kCatalogue);
  }
  EXPECT_EQ(r.seen[2].name, "STRAY");  // a topic of no list, read as NextTopic would
  EXPECT_EQ(r.seen[4].text, "  help Help.TXT  How to ask");
  EXPECT_EQ(r.seen[4].display, "HELP:  How to ask");
  // "long x.txt " is 11 characters. The whole length is counted although the line spans more than
  // one buffer.
  EXPECT_EQ(r.seen[7].fullLength, 11 + 70000);
  EXPECT_EQ(r.seen[8].end, LineEnd::kEndMark);
  EXPECT_EQ(r.seen[8].display, "[B] ");
}

// Without an observer the heading search passes over lines in bulk; it finds the same headings.
TEST(CatalogueObserver, ChangesNothingTheReadersFind) {
  std::string bytes = "MAILPATH /m/\r\nBASEPATH /b/\r\n";
  for (int i = 0; i < 3000; ++i) {
    bytes += i % 7 == 0 ? "[L" : "t";
    bytes += std::to_string(i);
    bytes += i % 7 == 0 ? "]x desc" : " f";
    bytes.append(static_cast<size_t>(i % 300), ' ');
    bytes += i % 3 == 0 ? "\n" : "\r\n";
  }
  std::vector<std::string> plain, observed;
  for (bool watch : {false, true}) {
    OpenFile f(bytes);
    SettingsValues values = Fresh();
    Recorder r;
    ASSERT_EQ(ReadSettingsFrom(f.file, values, watch ? &r : nullptr), SettingsError::kNone);
    auto& out = watch ? observed : plain;
    while (!AtEnd(f.file)) {
      ShortText name = NextListHeadingFrom(f.file, watch ? &r : nullptr);
      // DisplayLine is recorded with the name, so the two runs are compared in what they leave
      // behind as well as in what they return.
      out.push_back(S(name) + "|" + S(DisplayLine));
    }
    if (watch) {
      // 3000 lines from the loop and the two settings.
      EXPECT_EQ(r.seen.size(), 3002u);
    }
  }
  EXPECT_EQ(plain, observed);
  // The last heading is number 2996. Three topics follow it, so the file is not yet at its end and
  // one more search runs, giving an empty name.
  EXPECT_EQ(plain.size(), 430u);  // 429 headings, then the search that meets the end
}

TEST(ControlFileName, FolderAndBaseNameOfTheProgramThenCtl) {
  // The program's extension is replaced; a name without one just gets ".Ctl" added.
  EXPECT_EQ(S(ControlFileName(MakeText("C:\\BBS\\QUORIN.EXE"))), "C:\\BBS\\QUORIN.Ctl");
  // "/" ends a folder only on a host whose separator it is.
  if (kHostSlashEndsFolder) {
    EXPECT_EQ(S(ControlFileName(MakeText("/usr/lib/quorin/quorin"))),
              "/usr/lib/quorin/quorin.Ctl");
  }
  EXPECT_EQ(S(ControlFileName(MakeText(""))), ".Ctl");
}

// A folder longer than the profile keeps (dos: 67 characters, the drive and the last "\"
// included) is not cut into the name of a file in the folder above: no control file is named.
TEST(ControlFileName, FolderLongerThanTheProfileKeepsNamesNone) {
  if (kFolderKeep + 12 > kShortTextMax) GTEST_SKIP() << "no folder of this profile is cut";
  // "C:\" and the closing "\" take 4 characters, so the folder is exactly as long as is kept: with
  // 67, that is 63 letters.
  const std::string fits = "C:\\" + std::string(static_cast<size_t>(kFolderKeep) - 4, 'f') + "\\";
  ASSERT_EQ(fits.size(), static_cast<size_t>(kFolderKeep));
  EXPECT_EQ(S(ControlFileName(MakeText((fits + "QUORIN.EXE").c_str()))), fits + "QUORIN.Ctl");
  const std::string over = "C:\\" + std::string(static_cast<size_t>(kFolderKeep) - 3, 'f') + "\\";
  // With one letter more, the answer is a single zero character rather than an empty text. No file
  // can have such a name, so opening it cannot reach a file in the folder above.
  EXPECT_EQ(S(ControlFileName(MakeText((over + "QUORIN.EXE").c_str()))), std::string(1, '\0'));
}

}  // namespace
