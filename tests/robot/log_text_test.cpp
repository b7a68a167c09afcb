// What a netmail's sender writes reaches the robot's log only as printable ASCII: no control
// character of any kind (C0, DEL, C1, as bytes or in UTF-8) meant for the operator's terminal,
// and no byte of a character set the log's reader would have to guess.
#include <gtest/gtest.h>

#include <string>

#include "tests/robot/robot_harness.h"

namespace {

bool HasControlByte(const std::string& log) {
  for (char c : log) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 32 && u != '\n') || u == 127 || (u >= 0x80 && u <= 0x9f)) return true;
  }
  return false;
}

TEST(RobotLogText, ASendersControlBytesNeverReachTheLog) {
  RobotBox box;
  box.WriteControl();
  MsgFields request = RequestFrom(1, "S general hours");
  request.from = "Ann\x9b" "2J\x85User\x1b[31m\xc2\x9b";
  box.Message(2, request);
  MsgFields failing = RequestFrom(3, "S general hours");
  failing.from = "Bob\x90" "evil\x9c";
  failing.attribute |= 0x0100;  // Local: written here, not answered, and told so
  box.Message(3, failing);
  MsgFields latin = RequestFrom(4, "S general hours");
  latin.from = "J\xfcrgen M\xfcller";  // cp1252, as a Windows point writes it
  box.Message(4, latin);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_FALSE(HasControlByte(r.log)) << r.log;
  EXPECT_EQ(CountLines(r.log, "2.msg: Ann?2J?User[31m?? at 2:5020/1:"), 1) << r.log;
  // Bytes of another character set are not passed on raw for the log's reader to decode.
  EXPECT_EQ(CountLines(r.log, "4.msg: J?rgen M?ller at 2:5020/4: 1 request"), 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "3.msg: Bob?evil? at 2:5020/3: not answered: written on this system"),
            1) << r.log;
}

}  // namespace
