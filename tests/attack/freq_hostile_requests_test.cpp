// File requests as a stranger would write them against quorin-freq: names that a caller's
// tools would take for an option, names of DOS devices in every case, a response list that is
// a FIFO, and control bytes meant for the operator's terminal. Each against the real program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

std::string Stem(const std::string& sent) { return sent.substr(0, sent.find('.')); }

// The device names of DOS and Windows, written out here rather than taken from the product.
std::set<std::string> DeviceStems() {
  std::set<std::string> stems = {"CON", "PRN", "AUX", "NUL"};
  for (char digit = '0'; digit <= '9'; ++digit) {
    stems.insert(std::string("COM") + digit);
    stems.insert(std::string("LPT") + digit);
  }
  return stems;
}

// A byte of a log that reaches a terminal as a control: C0 but the line end, DEL, C1.
bool HasControlByte(const std::string& log) {
  for (char c : log) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 32 && u != '\n') || u == 127 || (u >= 0x80 && u <= 0x9f)) return true;
  }
  return false;
}

TEST(FreqAttack, NoNameIsSentUnderANameThatBeginsWithADash) {
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ.-S\r\nFAQ.general.-rf\r\nFAQ.--help\r\nFAQ.general.-\r\nFAQ.-.x\r\n");
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Strings sent = box.SentNames();
  EXPECT_EQ(sent, (Strings{"_S.LST", "_RF.TXT", "_-HELP.LST", "_.TXT", "X.TXT"})) << r.log;
  for (const std::string& name : sent) EXPECT_NE(name[0], '-') << name;
}

TEST(FreqAttack, NoNameIsSentUnderADosDeviceNameInAnyCase) {
  FreqBox box;
  box.WriteControl({"FREQLIMIT 100"});
  // Names are matched without regard to case, so each device comes once, in a case of its own.
  std::string list = "FAQ.con\r\nFAQ.Aux\r\nFAQ.PRN\r\nFAQ.nUl\r\n"
                     "FAQ.general.CON\r\nFAQ.general.aux.txt\r\nFAQ.general.Prn\r\nFAQ.general.NUL\r\n";
  for (char digit = '0'; digit <= '9'; ++digit) {
    list += std::string("FAQ.general.") + (digit % 2 ? "COM" : "com") + digit + "\r\n";
    list += std::string("FAQ.general.") + (digit % 2 ? "lPt" : "LPT") + digit + ".doc\r\n";
  }
  box.Request(list);
  FreqResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  Strings sent = box.SentNames();
  EXPECT_EQ(sent.size(), 28u) << r.log;
  std::set<std::string> forbidden = DeviceStems();
  for (const std::string& name : sent) EXPECT_EQ(forbidden.count(Stem(name)), 0u) << name;
}

TEST(FreqAttack, AResponseListThatIsAFifoIsRefusedWithoutWaiting) {
  // Planted where binkd's list would go, with no reader (the open would wait for one) and with
  // one (the lines would go to whoever reads it).
  for (bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "a reader" : "no reader");
    FreqBox box;
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\n");
    ASSERT_EQ(mkfifo(box.Path("outb/139c0001.rsp").c_str(), 0666), 0);
    int held = reader ? open(box.Path("outb/139c0001.rsp").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    FreqResult r = box.Run();
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(r.log.find("(hung: killed)"), std::string::npos) << r.log;
    EXPECT_EQ(CountLines(r.log, "cannot add to the response list " +
                                    box.Path("outb/139c0001.rsp") + ": Invalid argument"),
              1) << r.log;
    EXPECT_TRUE(box.TemporaryFolders().empty()) << "answers left behind";
    if (held >= 0) {
      char byte;
      EXPECT_LE(read(held, &byte, 1), 0) << "a line was written into the FIFO";
      close(held);
    }
  }
}

TEST(FreqAttack, ControlBytesOfTheCallerNeverReachTheLog) {
  FreqBox box;
  box.WriteControl();
  box.Request("FAQ.gen\x1b]0;owned\x07\r\nFAQ.general.x\x9b" "2J\r\nFAQ.\x85\x8d\x7f\r\n"
              "FAQ.general.h\xc2\x9bours\r\nFAQ.\xc2\x85" "x\r\n");
  FreqResult r = box.Run();
  EXPECT_FALSE(HasControlByte(r.log)) << r.log;
  // Also where the log tells what quorin was asked, with the caller's topic in it.
  EXPECT_EQ(CountLines(r.log, "FAQ.general.x?2J: quorin S -S general -C x?2J, sent as X_2J.TXT"),
            1) << r.log;
}

}  // namespace
