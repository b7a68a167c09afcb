// One request through the real program into a fresh destination, and the check of its answer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

struct Answer {
  int exitCode;
  std::string output;
  std::string dest;  // the whole destination after the run
};

// Runs the command with "dest" as its destination, which holds `before` at the start.
inline Answer Ask(const Sandbox& box, std::vector<std::string> args,
                  const std::string& before = "") {
  args.insert(args.begin() + 1, "dest");
  std::string after;
  RunResult r = box.RunInto("dest", before, args, &after);
  return {r.exitCode, r.output, after};
}

// A normal end: exit code 0, nothing on standard output, and exactly this destination.
inline void ExpectAnswer(const Answer& a, const std::string& dest) {
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.output, "");
  EXPECT_EQ(a.dest, dest);
}
