// Runs of quorin-check for the tests: a copy of it beside the sandbox's copy of quorin, its
// standard output and standard error apart, and a time limit on every run.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

struct CheckRun {
  int exitCode = -1;  // -1 when it did not exit normally (or ran out of time)
  std::string output;
  std::string errors;
};

// Copies the built quorin-check into the sandbox folder beside its quorin; returns its path.
std::string PlaceChecker(const Sandbox& box, const std::string& name = "quorin-check");

// Runs program with args in folder; a run still going after 120 s is killed and reported so.
CheckRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder);

// The report's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The same with extra environment ("NAME=value"), for the fault-injecting builds.
CheckRun RunProgramWith(const std::string& program, const std::vector<std::string>& args,
                        const std::string& folder, const std::vector<std::string>& environment);
