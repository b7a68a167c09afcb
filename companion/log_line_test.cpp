// LogLine: one event is one line.
#include "companion/log_line.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLine, IsTheProgramThenTheEventOnOneLine) {
  EXPECT_EQ(LogLine("quorin-robot", "3.msg: skipped"), "quorin-robot: 3.msg: skipped");
  EXPECT_EQ(LogLine("quorin-freq", "a\nb\rc"), "quorin-freq: a b c");
}

}  // namespace
