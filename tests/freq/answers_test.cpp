// quorin-freq through the real programs: each magic name answered by quorin into a file of its
// own, listed in the response list under the name it is sent as.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

// Without a slash rfind gives npos and the whole path comes back unchanged.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Uses lstat, so a symbolic link would be judged by its own mode and not its target's. The mask
// drops the file type bits, and -1 for a failed call can equal no mode a test expects.
int Mode(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

// Read takes a name relative to the box, so the folder and the slash after it are cut off: in a
// box "/tmp/b", "/tmp/b/x/FAQ.TXT" is read as "x/FAQ.TXT". The path must lie in the box, as the
// prefix is cut by length and not compared.
std::string ReadPath(const FreqBox& box, const std::string& path) {
  return box.Read(path.substr(box.folder().size() + 1));
}

TEST(FreqAnswers, EachNameOfOursIsQuorinsAnswerAsItStandsUnderItsDosName) {
  FreqBox box;
  box.WriteControl();
  // Seven names, six of them quorin's; the last has no line end and must still be read. The
  // password and time after faq.general are no part of the name.
  box.Request("FAQ\r\nfaq.general !secret +1703433600\r\nFAQ.general.hours\r\nFAQ.nosuch\r\n"
              "FILES\r\nFAQ.mail.v.32bis\r\nFAQ.general.nosuch");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.output, "");

  // In the order of the request, since the loop below pairs entries by index. Only the first two
  // dots split a name: FAQ.mail.v.32bis is section mail and topic v.32bis, whose own dot is sent
  // as an underscore.
  const struct {
    const char* sent;
    Strings words;
  } expected[] = {
      {"FAQ.TXT", {"F"}},
      {"GENERAL.LST", {"L", "-S", "general"}},
      {"HOURS.TXT", {"S", "-S", "general", "-C", "hours"}},
      {"NOSUCH.LST", {"L", "-S", "nosuch"}},
      {"V_32BIS.TXT", {"S", "-S", "mail", "-C", "v.32bis"}},
      {"NOSUCH.TXT", {"S", "-S", "general", "-C", "nosuch"}},
  };
  Strings listed = box.Listed();
  // Must stop the test on a mismatch, because listed[0] and expected[i] are indexed from here on.
  ASSERT_EQ(listed.size(), std::size(expected)) << r.log;
  std::string folder = Folder(listed[0]);
  // rfind from position 0 can match only at the start, so this tests for a prefix; the rest of the
  // folder's name is left open.
  EXPECT_EQ(folder.rfind(box.Path("tmp/quorin-freq."), 0), 0u) << folder;
  EXPECT_EQ(Mode(folder), 0700);
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(Folder(listed[i]), folder);
    EXPECT_EQ(BaseName(listed[i]), expected[i].sent);
    EXPECT_EQ(Mode(listed[i]), 0644) << listed[i];
    EXPECT_EQ(ReadPath(box, listed[i]), box.QuorinAnswer(expected[i].words)) << listed[i];
  }
  // The missing list and topic are answered with quorin's own lines.
  EXPECT_EQ(ReadPath(box, listed[3]), "FAQ List [NOSUCH] not found\r\n");
  EXPECT_EQ(ReadPath(box, listed[5]), "Topic 'NOSUCH' not found!\r\n");

  // Eight agrees with one line for each of the seven names requested and one for the summary.
  EXPECT_EQ(CountLines(r.log, "quorin-freq: 2:5020/1@fidonet: "), 8) << r.log;
  EXPECT_EQ(CountLines(r.log, "FILES: not a name of quorin's"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "faq.general: quorin L -S general, sent as GENERAL.LST, "), 1);
  EXPECT_EQ(CountLines(r.log, "6 names of quorin's, 6 answered, 0 failed, 0 over the limit; "
                              "1 name not quorin's"), 1) << r.log;
}

TEST(FreqAnswers, TheResponseListIsAppendedToWithOneLinePerFile) {
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ\nFAQ.mail\n");
  // An entry already in the list has to survive as the first line, with the new ones after it.
  // Listed leaves it out, hence two names below and not three.
  box.Write("outb/139c0001.rsp", "+/srv/files/nodelist.zip\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Strings listed = box.Listed();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(box.Read("outb/139c0001.rsp"),
            "+/srv/files/nodelist.zip\n-" + listed[0] + "\n-" + listed[1] + "\n");
  EXPECT_EQ(BaseName(listed[0]), "FAQ.TXT");
  EXPECT_EQ(BaseName(listed[1]), "MAIL.LST");
}

TEST(FreqAnswers, AnswersOfOneSessionThatShareANameGetTildeNumbers) {
  FreqBox box;
  box.WriteControl();
  // The topic "faq" is sent as FAQ.TXT, as the catalogue is; "FAQ.general" asked twice (in
  // another case) is answered once.
  box.Request("FAQ\nFAQ.general.faq\nFAQ.general\nFAQ.GENERAL\nFAQ.mail.faq\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // Numbers follow the order of the request across sections: the catalogue takes FAQ.TXT,
  // general's topic FAQ~1.TXT and mail's FAQ~2.TXT. The repeated FAQ.GENERAL uses up neither a
  // file nor a number.
  EXPECT_EQ(box.SentNames(), (Strings{"FAQ.TXT", "FAQ~1.TXT", "GENERAL.LST", "FAQ~2.TXT"}));
  EXPECT_EQ(CountLines(r.log, "1 name asked again"), 1) << r.log;
}

TEST(FreqAnswers, NoNameOfOursLeavesTheResponseListAndTheTemporaryFolderAlone) {
  FreqBox box;
  box.WriteControl();
  box.Request("FILES\r\nNODELIST !pw\r\n\r\n");
  // Taken after the control file and request are written, so that any difference later comes from
  // the run itself.
  Strings before = box.Tree();
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.Tree(), before);
  EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
  EXPECT_EQ(box.TemporaryFolders(), Strings{});
  EXPECT_EQ(CountLines(r.log, "not a name of quorin's, left alone"), 2) << r.log;
}

TEST(FreqAnswers, FreqnameAndFreqlimitAmongTheSettingsChooseTheStemAndTheLimit) {
  FreqBox box;
  // The new stem replaces FAQ, which then counts as a foreign name, and it matches in any case. Of
  // the four names left, the limit lets the first two through; going over it still exits with 0.
  box.WriteControl({"FREQNAME Info", "FREQLIMIT 2"});
  box.Request("FAQ\nINFO\ninfo.general\nInfo.mail\nINFO.general.rules\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.SentNames(), (Strings{"INFO.TXT", "GENERAL.LST"}));
  EXPECT_EQ(CountLines(r.log, "FAQ: not a name of quorin's"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "not answered, over the limit of 2 names (FREQLIMIT)"), 2) << r.log;
  EXPECT_EQ(CountLines(r.log, "4 names of quorin's, 2 answered, 0 failed, 2 over the limit"), 1);
}

TEST(FreqAnswers, AWrongSettingAnswersNothing) {
  // Limits of 0 and 101 and one that is no number, then a stem that is missing, holds the dot that
  // separates the parts of a name, or is two words.
  const char* const wrong[] = {"FREQLIMIT 0", "FREQLIMIT 101", "FREQLIMIT ten", "FREQNAME",
                               "FREQNAME FAQ.X", "FREQNAME a b"};
  for (const char* setting : wrong) {
    // A new box for each setting, so that no list or folder left by one can affect the checks of
    // the next.
    FreqBox box;
    box.WriteControl({setting});
    box.Request("FAQ\n");
    FreqResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << setting << ": " << r.log;
    EXPECT_EQ(CountLines(r.log, "control file line 1: FREQ"), 1) << setting << ": " << r.log;
    EXPECT_FALSE(box.Exists("outb/139c0001.rsp")) << setting;
    EXPECT_EQ(box.TemporaryFolders(), Strings{}) << setting;
  }
}

TEST(FreqAnswers, ASettingAfterTheSettingsEndIsNotRead) {
  FreqBox box;
  box.WriteControl();
  box.Write("quorin.Ctl", box.Read("quorin.Ctl") + "FREQNAME INFO\r\n");
  box.Write("docs/INFO", "The topic the line is to quorin.\r\n");
  box.Request("FAQ\nINFO\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  // To quorin the line is a topic; quorin-check points it out, the start does not read it.
  EXPECT_EQ(box.Listed().size(), 1u);
  EXPECT_EQ(CountLines(r.log, "FREQNAME"), 0) << r.log;
}

}  // namespace
