// What one run remembers stays bounded however many strangers write: the origins it answers are
// at most kMaxOriginsPerRun, and the messages from further addresses wait for the next run.
#include <gtest/gtest.h>

#include <string>

#include "tests/robot/robot_harness.h"

namespace {

// kMaxOriginsPerRun in robot/robot_run.h.
constexpr int kOrigins = 4096;

TEST(RobotRunBounds, MessagesFromMoreAddressesThanARunAnswersWaitForTheNext) {
  RobotBox box;
  box.WriteControl();
  // No request line: each is sent the help text, which runs no quorin.
  for (int i = 0; i <= kOrigins; ++i) {
    MsgFields m;
    m.origNode = static_cast<uint16_t>(i + 10);
    m.text = NetmailText("2:5020/" + std::to_string(i + 10), "2:5020/2", {"Hello"});
    box.Message(static_cast<uint32_t>(i + 2), m);
  }
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log.substr(0, 2000);
  std::string last = std::to_string(kOrigins + 2) + ".msg";
  EXPECT_EQ(CountLines(r.log, ": waits for the next run: messages from 4096 addresses were "
                              "answered in this run"),
            1);
  EXPECT_EQ(CountLines(r.log, last + ": Ann User at 2:5020/" + std::to_string(kOrigins + 10) +
                                  ": waits for the next run"),
            1);
  EXPECT_EQ(CountLines(r.log, std::to_string(kOrigins) + " answered with"), 1)
      << r.log.substr(r.log.size() > 2000 ? r.log.size() - 2000 : 0);
  // The next run answers it.
  RobotResult next = box.Run();
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(CountLines(next.log, "1 answered with 1 reply"), 1) << next.log;
}

}  // namespace
