// A read of quorin's control file that fails part-way, injected into the host through which the
// robot reads and checks it: the robot does not start on what it could not read, and answers
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

TEST(RobotControlRead, AReadLostPartWayKeepsTheRobotFromStarting) {
  RobotBox box(QUORIN_ROBOT_FAULTY_CONTROL_BINARY);
  // Comment lines enough that the file takes more than one read of quorin's 512 KiB buffer.
  std::vector<std::string> comments(8000, "; " + std::string(78, 'c'));
  box.WriteControl(comments);
  box.Message(2, RequestFrom(1));
  box.SetEnv("QUORIN_FAULT_LOG", box.Path("faults"));
  for (const char* fault : {"read:2:EIO", "read:2:eof"}) {
    SCOPED_TRACE(fault);
    box.Write("faults", "");
    box.SetEnv("QUORIN_FAULT", fault);
    RobotResult r = box.Run();
    EXPECT_NE(box.Read("faults").find("quorin.Ctl"), std::string::npos)
        << "the fault was never injected: " << box.Read("faults");
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_EQ(CountLines(r.log, "cannot read the control file "), 1) << r.log;
    EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg"})) << r.log;
    EXPECT_FALSE(MarkedReceived(box, 2));
  }
  // The same file read whole: answered.
  box.SetEnv("QUORIN_FAULT", "");
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_TRUE(MarkedReceived(box, 2)) << r.log;
}

}  // namespace
