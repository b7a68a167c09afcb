// MAILPATH written in another letter case than the folder: the robot answers in the folder
// quorin-check found, by the same case-blind rule quorin uses for its files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

TEST(RobotMailPathCase, AFolderWrittenInAnotherCaseIsTheFolderAnswered) {
  for (const char* written : {"MAIL/", "Mail", "mAiL//"}) {
    SCOPED_TRACE(written);
    RobotBox box;
    box.WriteControl();
    std::string text = box.Read("quorin.Ctl");
    std::string exact = "MAILPATH " + box.Path("mail/");
    size_t at = text.find(exact);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, exact.size(), "MAILPATH " + box.Path(written));
    box.WriteControlText(text);
    box.Message(2, RequestFrom(1));
    RobotResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(box.MailNames(), (std::vector<std::string>{"2.msg", "3.msg", "quorin-robot.lock"}))
        << r.log;
    EXPECT_NE(r.log.find("1 answered"), std::string::npos) << r.log;
  }
}

}  // namespace
