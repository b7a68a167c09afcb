// What one run of quorin may leave for the next: nothing. A process a wrapper left behind is
// ended with the run, and an answer given from a control file rewritten in place is not sent.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

// A wrapper the operator may give as --quorin: counts its runs in box/calls, does `extra`
// (the run's number in $n, its destination in $2), then runs the box's quorin.
void WriteWrapper(const RobotBox& box, const std::string& extra) {
  std::string script = "#!/bin/sh\nbox='" + box.folder() + "'\n"
                       "n=$(cat \"$box/calls\" 2>/dev/null || echo 0); n=$((n + 1))\n"
                       "echo $n > \"$box/calls\"\n" + extra + "\nexec \"$box/quorin\" \"$@\"\n";
  box.Write("wrapped", script);
  chmod(box.Path("wrapped").c_str(), 0755);
}

// Every reply's bytes, one string.
std::string AllMail(const RobotBox& box) {
  std::string all;
  for (const std::string& name : box.MailNames()) all += box.Read("mail/" + name);
  return all;
}

TEST(RobotQuorinRuns, AProcessTheWrapperLeftBehindNeverWritesIntoAnotherReply) {
  RobotBox box;
  box.WriteControl();
  // The first run leaves a process that holds its destination open, as a quorin stopped at the
  // time limit does, waits for the second run and writes; the second waits a few seconds for it.
  WriteWrapper(box,
               "if [ $n = 1 ]; then\n"
               "  ( exec >/dev/null 2>&1 3>>\"$2\"; i=0\n"
               "    while [ ! -e \"$box/second\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
               "    echo 'WRITTEN LATE' >&3; : > \"$box/outlived\" ) &\n"
               "fi\n"
               "if [ $n = 2 ]; then\n"
               "  : > \"$box/second\"; i=0\n"
               "  while [ ! -e \"$box/outlived\" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done\n"
               "fi");
  box.Write("wrapped.Ctl", box.Read("quorin.Ctl"));
  box.Message(2, RequestFrom(1, "S general hours"));
  box.Message(3, RequestFrom(3, "S general rules"));
  RobotResult r = box.Run({"--quorin", box.Path("wrapped")});
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(box.Exists("outlived")) << "a process of the first quorin run outlived it";
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "5.msg", "quorin-robot.lock"}));
  EXPECT_EQ(AllMail(box).find("WRITTEN LATE"), std::string::npos);
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_TRUE(MarkedReceived(box, 3));
}

TEST(RobotQuorinRuns, AnAnswerFromAControlFileRewrittenInPlaceIsNotSent) {
  RobotBox box;
  box.WriteControl();
  std::string control = box.Read("quorin.Ctl");
  size_t cut = control.find("[mail]");
  ASSERT_NE(cut, std::string::npos);
  // The wrapper reads quorin.Ctl through its own name; its second run happens while the
  // operator's editor rewrites the file in place: cut first, the rest after.
  std::filesystem::create_symlink(box.Path("quorin.Ctl"), box.Path("wrapped.Ctl"));
  WriteWrapper(box,
               "if [ $n = 2 ]; then\n"
               "  cp \"$box/quorin.Ctl\" \"$box/saved\"\n"
               "  head -c " + std::to_string(cut) + " \"$box/saved\" > \"$box/quorin.Ctl\"\n"
               "  \"$box/quorin\" \"$@\"; status=$?\n"
               "  cat \"$box/saved\" > \"$box/quorin.Ctl\"; exit $status\n"
               "fi");
  for (uint32_t n : {2u, 3u, 4u}) box.Message(n, RequestFrom(static_cast<int>(n), "L mail"));
  RobotResult r = box.Run({"--quorin", box.Path("wrapped")});
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.Read("calls"), "2\n") << "quorin ran again from a control file that changed";
  EXPECT_EQ(CountLines(r.log, "3.msg: Ann User at 2:5020/3: waits for the next run: the control "
                              "file " + box.Path("wrapped.Ctl") + " changed while quorin answered"),
            1) << r.log;
  EXPECT_EQ(CountLines(r.log, "4.msg: Ann User at 2:5020/4: waits for the next run: the control "
                              "file " + box.Path("wrapped.Ctl") + " changed since the run checked it"),
            1) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "4.msg", "5.msg", "quorin-robot.lock"}));
  EXPECT_EQ(AllMail(box).find("not found"), std::string::npos);
  EXPECT_TRUE(MarkedReceived(box, 2));
  EXPECT_FALSE(MarkedReceived(box, 3));
  EXPECT_FALSE(MarkedReceived(box, 4));

  // The next run, started just after the edit, lets the file settle, then answers both.
  RobotResult again = box.Run({"--quorin", box.Path("wrapped")});
  EXPECT_EQ(again.exitCode, 0) << again.log;
  EXPECT_EQ(CountLines(again.log, "was written less than 2 seconds ago: waiting for it to settle"),
            1) << again.log;
  EXPECT_TRUE(MarkedReceived(box, 3));
  EXPECT_TRUE(MarkedReceived(box, 4));
  EXPECT_EQ(box.MailNames().size(), 7u);  // three requests, three replies, the lock
  EXPECT_EQ(AllMail(box).find("not found"), std::string::npos);
}

}  // namespace
