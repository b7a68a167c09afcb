// The robot's command line: quorin-robot [--quorin PATH] [--lock-wait SECONDS] [--help]
// [--version].
#pragma once

#include <string>
#include <vector>

#include "companion/command_options.h"

// How long a run waits for the lock that another process holds: by default, and at most.
inline constexpr int kLockWaitSeconds = 120;
inline constexpr int kMostLockWaitSeconds = 3600;

struct RobotCommandLine {
  CompanionCommandLine common;
  int lockWaitSeconds = kLockWaitSeconds;  // --lock-wait SECONDS
};

RobotCommandLine ParseRobotCommandLine(const std::vector<std::string>& args);

// The line told after a wrong command line, and the text of --help (without its manual).
inline constexpr const char* kRobotUsageLine =
    "Usage: quorin-robot [--quorin PATH] [--lock-wait SECONDS] [--help] [--version]";
std::string RobotUsage();
// The program's name in its log lines, and its version (the project's).
inline constexpr const char* kRobotProgram = "quorin-robot";
inline constexpr const char* kRobotVersion = "quorin-robot " QUORIN_VERSION;
