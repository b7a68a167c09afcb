// The robot's command line and its usage text.
#include "robot/command_line.h"

// Builds the --help text and parses the robot's arguments. Parsing is shared work: the companion
// parser keeps the common options and asks the callback about the robot's own one, which writes
// its value straight into the returned structure.
std::string RobotUsage() {
  return CompanionHelp(
      kRobotUsageLine,
      "Answers the netmail requests in the MAILPATH folder of quorin's control file with\n"
      "quorin, writes the replies there as new *.msg files and marks each request Received.\n",
      "the robot's",
      {{"--lock-wait SECONDS",
        "wait this long, 1 to 3600, for the folder's lock\nthat another process holds "
        "(default 120)"}},
      "Exit codes: 0 the scan completed, 1 a request could not be answered or a setting is\n"
      "wrong, 2 a wrong command line.\n");
}

RobotCommandLine ParseRobotCommandLine(const std::vector<std::string>& args) {
  RobotCommandLine cl;
  cl.common = ParseCompanionCommandLine(args, [&](const std::vector<std::string>& all, size_t* i) {
    std::string error;
    if (!TakeSecondsOption(all, i, "--lock-wait", 1, kMostLockWaitSeconds, &cl.lockWaitSeconds,
                           &error)) {
      // False means the argument is not --lock-wait. After true, whatever error the option left is
      // returned, empty when it was accepted.
      error = "unknown argument '" + all[*i] + "'";
    }
    return error;
  });
  return cl;
}
