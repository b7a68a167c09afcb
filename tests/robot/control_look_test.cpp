// The control file's three looks (when the run starts, before quorin answers, after it has)
// each through the fault injector: a look that fails keeps quorin's answer from being sent, and
// the request waits for the next run, unmarked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

TEST(RobotControlLook, AnAnswerFromAControlFileThatCannotBeLookedAtIsNotSent) {
  for (const char* look : {"1", "2", "3"}) {
    SCOPED_TRACE(look);
    RobotBox box(QUORIN_ROBOT_FAULTY_BINARY);
    box.WriteControl();
    MsgFields request;
    request.text = NetmailText("2:5020/1", "2:5020/2", {"S general hours"}, "2:5020/1 0badcafe");
    box.Message(2, request);
    box.SetEnv("QUORIN_COMPANION_FAULT", std::string("stat:") + look + ":EIO@quorin.Ctl");
    box.SetEnv("QUORIN_COMPANION_FAULT_LOG", box.Path("faults"));
    RobotResult r = box.Run();
    EXPECT_FALSE(box.Read("faults").empty()) << "the fault was never injected";
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountLines(r.log, "2.msg: Ann User at 2:5020/1: waits for the next run: the "
                                "control file " + box.Path("quorin.Ctl") +
                                " cannot be looked at: Input/output error"),
              1)
        << r.log;
    EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg", "quorin-robot.lock"}));
    EXPECT_FALSE(MarkedReceived(box, 2));
  }
}

}  // namespace
