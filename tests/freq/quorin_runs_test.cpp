// What one run of quorin may leave for the next: nothing. A process a wrapper left behind is
// ended with the run, and an answer given from a control file rewritten in place is not listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/freq/freq_harness.h"

namespace {

using Strings = std::vector<std::string>;

// A wrapper the operator may give as --quorin: counts its runs in box/calls, does `extra`
// (the run's number in $n, its destination in $2), then runs the box's quorin.
std::string Wrapper(const FreqBox& box, const std::string& extra) {
  return "#!/bin/sh\nbox='" + box.folder() + "'\n"
         "n=$(cat \"$box/calls\" 2>/dev/null || echo 0); n=$((n + 1))\n"
         "echo $n > \"$box/calls\"\n" + extra + "\nexec \"$box/quorin\" \"$@\"\n";
}

TEST(FreqQuorinRuns, AProcessTheWrapperLeftBehindNeverWritesIntoAListedAnswer) {
  FreqBox box;
  box.WriteControl();
  WriteStandIn(box, "wrapped",
               Wrapper(box,
                       "if [ $n = 1 ]; then\n"
                       "  ( exec >/dev/null 2>&1 3>>\"$2\"; i=0\n"
                       "    while [ ! -e \"$box/second\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
                       "    echo 'WRITTEN LATE' >&3; : > \"$box/outlived\" ) &\n"
                       "fi\n"
                       "if [ $n = 2 ]; then\n"
                       "  : > \"$box/second\"; i=0\n"
                       "  while [ ! -e \"$box/outlived\" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done\n"
                       "fi"));
  box.Request("FAQ.general.hours\r\nFAQ.general.rules\r\n");
  FreqResult r = box.Run({box.Path("outb/139c0001.srf"), "--quorin", box.Path("wrapped")});
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(box.Exists("outlived")) << "a process of the first quorin run outlived it";
  EXPECT_EQ(box.SentNames(), (Strings{"HOURS.TXT", "RULES.TXT"}));
  for (const std::string& path : box.Listed()) {
    EXPECT_EQ(box.Read(path.substr(box.folder().size() + 1)).find("WRITTEN LATE"),
              std::string::npos) << path;
  }
}

TEST(FreqQuorinRuns, AnAnswerFromAControlFileRewrittenInPlaceIsNotListed) {
  FreqBox box;
  box.WriteControl();
  std::string control = box.Read("quorin.Ctl");
  size_t cut = control.find("[mail]");
  ASSERT_NE(cut, std::string::npos);
  // The wrapper reads quorin.Ctl through its own name; its second run happens while the
  // operator's editor rewrites the file in place: cut first, the rest after.
  WriteStandIn(box, "wrapped",
               Wrapper(box,
                       "if [ $n = 2 ]; then\n"
                       "  cp \"$box/quorin.Ctl\" \"$box/saved\"\n"
                       "  head -c " + std::to_string(cut) + " \"$box/saved\" > \"$box/quorin.Ctl\"\n"
                       "  \"$box/quorin\" \"$@\"; status=$?\n"
                       "  cat \"$box/saved\" > \"$box/quorin.Ctl\"; exit $status\n"
                       "fi"));
  std::filesystem::remove(box.Path("wrapped.Ctl"));
  std::filesystem::create_symlink(box.Path("quorin.Ctl"), box.Path("wrapped.Ctl"));
  box.Request("FAQ.general\r\nFAQ.mail\r\nFAQ.mail.netmail\r\n");
  FreqResult r = box.Run({box.Path("outb/139c0001.srf"), "--quorin", box.Path("wrapped")});
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(box.Read("calls"), "2\n") << "quorin ran again from a control file that changed";
  EXPECT_EQ(box.SentNames(), (Strings{"GENERAL.LST"})) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ.mail: not answered: the control file " +
                                  box.Path("wrapped.Ctl") + " changed while quorin answered"),
            1) << r.log;
  EXPECT_EQ(CountLines(r.log, "FAQ.mail.netmail: not answered: the control file " +
                                  box.Path("wrapped.Ctl") + " changed since the run checked it"),
            1) << r.log;
  EXPECT_EQ(CountLines(r.log, "3 names of quorin's, 1 answered, 2 failed"), 1) << r.log;
}

}  // namespace
