// The robot's command line and its usage text.
#include "robot/command_line.h"

#include "companion/command_options.h"

// Holds the usage text and turns the argument words into a RobotCommandLine, with
// TakeCompanionOption recognising the options and a local CompanionOptions collecting them until
// the loop ends.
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
  CompanionOptions options;
  // The test of cl.error ends the loop at the first bad argument, so later words are not looked
  // at.
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    // The index goes in by pointer so that an option can take the word after it as its value.
    if (!TakeCompanionOption(args, &i, &options, &cl.error)) {
      cl.error = "unknown argument '" + args[i] + "'";
    }
  }
  // Copied even after an error, so a caller has to look at error before it uses these fields.
  cl.help = options.help;
  cl.version = options.version;
  cl.quorin = options.quorin;
  return cl;
}
