// The robot's command line: quorin-robot [--quorin PATH] [--help] [--version].
#pragma once

#include <string>
#include <vector>

struct RobotCommandLine {
  std::string error;   // what is wrong with it; empty when it is right
  bool help = false;
  bool version = false;
  std::string quorin;  // --quorin PATH, empty for the quorin beside the robot
};

RobotCommandLine ParseRobotCommandLine(const std::vector<std::string>& args);

// The text of --help.
extern const char* const kRobotUsage;
// The program's name in its log lines, and its version (the project's).
inline constexpr const char* kRobotProgram = "quorin-robot";
inline constexpr const char* kRobotVersion = "quorin-robot " QUORIN_VERSION;
