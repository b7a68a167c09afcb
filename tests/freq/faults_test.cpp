// quorin-freq when the system fails it, through the fault injector of the companions' host
// (quorin-freq-faulty): every failure costs the names it touches and no more, is logged, gives
// exit code 1, and leaves no answer that is not listed nor a response list cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

// Every file in the private folders under tmp/ is one the response list names.
Strings UnlistedAnswers(const FreqBox& box) {
  Strings listed = box.Listed();
  Strings unlisted;
  for (const std::string& folder : box.TemporaryFolders()) {
    for (std::string name : {"FAQ.TXT", "GENERAL.LST", "HOURS.TXT"}) {
      std::string path = box.Path("tmp/" + folder + "/" + name);
      if (!box.Exists("tmp/" + folder + "/" + name)) continue;
      if (std::find(listed.begin(), listed.end(), path) == listed.end()) unlisted.push_back(path);
    }
  }
  return unlisted;
}

TEST(FreqFaults, EachFailureCostsTheNamesItTouchesAndIsLogged) {
  const struct {
    const char* fault;
    Strings sent;
    const char* logged;
  } cases[] = {
      {"mkdtemp:1:ENOSPC", {}, "cannot make a private folder in "},
      {"open:1:EMFILE@GENERAL.LST", {"FAQ.TXT", "HOURS.TXT"},
       "FAQ.general: cannot create "},
      {"fchmod:2:EPERM", {"FAQ.TXT", "HOURS.TXT"}, "FAQ.general: cannot create "},
      {"spawn:1:EAGAIN", {"GENERAL.LST", "HOURS.TXT"},
       "FAQ: not answered, quorin F could not be started: Resource temporarily unavailable"},
      // A child that cannot be watched is ended; it costs its name, and its file goes.
      {"waitpid:1:ECHILD", {"GENERAL.LST", "HOURS.TXT"},
       "FAQ: not answered, quorin F could not be waited for: No child processes"},
      {"read:1:EIO@d63eb39d.req", {}, "cannot read the request list "},
      // From the second quorin on the clock reads a day later: the run's time is up.
      {"monotonicms:3:leap", {"FAQ.TXT"}, "FAQ.general: not answered, the run's 120 seconds are up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    FreqBox box(QUORIN_FREQ_FAULTY_BINARY);
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\nFAQ.general.hours\r\n");
    FreqRunOptions options;
    options.environment = {std::string("QUORIN_COMPANION_FAULT=") + c.fault};
    FreqResult r = box.Run({}, options);
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(box.SentNames(), c.sent) << r.log;
    EXPECT_EQ(CountLines(r.log, c.logged), 1) << r.log;
    EXPECT_EQ(UnlistedAnswers(box), Strings{});
    if (c.sent.empty()) {
      EXPECT_FALSE(box.Exists("outb/139c0001.rsp"));
    }
  }
}

TEST(FreqFaults, AResponseListNotAppendedToWholeIsCutBackToWhatItHeld) {
  // The first write takes half the lines, the next one fails: a half line could name the
  // private folder itself, which makes binkd give up the whole session.
  for (const char* fault : {"write:1:short@139c0001.rsp,write:2:ENOSPC@139c0001.rsp",
                            "write:1:EFBIG@139c0001.rsp", "fstat:1:EIO@139c0001.rsp"}) {
    SCOPED_TRACE(fault);
    FreqBox box(QUORIN_FREQ_FAULTY_BINARY);
    box.WriteControl();
    box.Request("FAQ\r\nFAQ.general\r\nFAQ.general.hours\r\n");
    box.Write("outb/139c0001.rsp", "+/srv/files/nodelist.zip\n");
    FreqRunOptions options;
    options.environment = {std::string("QUORIN_COMPANION_FAULT=") + fault};
    FreqResult r = box.Run({}, options);
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(box.Read("outb/139c0001.rsp"), "+/srv/files/nodelist.zip\n");
    EXPECT_EQ(CountLines(r.log, "cannot add to the response list"), 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "0 answered, 3 failed"), 1) << r.log;
    EXPECT_EQ(box.TemporaryFolders(), Strings{});
  }
}

}  // namespace
