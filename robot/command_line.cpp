// The robot's command line and its usage text.
#include "robot/command_line.h"

const char* const kRobotUsage =
    "Usage: quorin-robot [--quorin PATH] [--help] [--version]\n"
    "Answers the netmail requests in the MAILPATH folder of quorin's control file with\n"
    "quorin, writes the replies there as new *.msg files and marks each request Received.\n"
    "  --quorin PATH  run this quorin and read its control file (default: the quorin in\n"
    "                 the robot's own folder)\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "Exit codes: 0 the scan completed, 1 a request could not be answered or a setting is\n"
    "wrong, 2 a wrong command line.\n";

RobotCommandLine ParseRobotCommandLine(const std::vector<std::string>& args) {
  RobotCommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--version") {
      cl.version = true;
    } else if (arg == "--quorin") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        cl.error = "--quorin needs the path of a quorin program";
        return cl;
      }
      cl.quorin = args[++i];
    } else if (arg.rfind("--quorin=", 0) == 0 && arg.size() > 9) {
      cl.quorin = arg.substr(9);
    } else {
      cl.error = "unknown argument '" + arg + "'";
      return cl;
    }
  }
  return cl;
}
