// quorin-freq's command line and its usage text.
#include "freq/command_line.h"

#include "companion/command_options.h"

// Builds the --help text and turns the argument words into a FreqCommandLine. The parser offers
// each word to the companions' shared options first and takes what is left as the session file. It
// reports a bad line through the error field, which stays empty when the line is right.
std::string FreqUsage(std::string_view installed, std::string_view manual) {
  std::string text =
    "Usage: quorin-freq SRIFFILE [--quorin PATH] [--help] [--version]\n"
    "Answers the magic names of a file request (FAQ, FAQ.<list>, FAQ.<list>.<topic>) with\n"
    "quorin during a binkd session: reads the session file binkd passes as *S, makes each\n"
    "answer a file in a private folder and adds it to the session's response list.\n"
    "  --quorin PATH  run this quorin and read its control file (default: the quorin in\n"
    "                 quorin-freq's own folder)\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "binkd:  exec \"";
  text += installed;
  text += " *S\" *.req\n"
          "Exit codes: 0 every name of quorin's was answered, 1 one could not be, 2 a wrong\n"
          "command line or an unreadable session file.\nSee ";
  text += manual;
  return text + ".\n";
}

FreqCommandLine ParseFreqCommandLine(const std::vector<std::string>& args) {
  FreqCommandLine cl;
  CompanionOptions options;
  // The first error ends the loop, so a later word cannot replace its message.
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (TakeCompanionOption(args, &i, &options, &cl.error)) continue;
    // An empty word is refused here because an empty srif means that no session file has been seen
    // yet.
    if (arg.empty() || arg[0] == '-') {
      cl.error = "unknown argument '" + arg + "'";
    } else if (!cl.srif.empty()) {
      cl.error = "one session file only, not also '" + arg + "'";
    } else {
      cl.srif = arg;
    }
  }
  cl.help = options.help;
  cl.version = options.version;
  cl.quorin = options.quorin;
  // --help and --version need no session file, and an earlier error keeps its own message.
  if (cl.error.empty() && cl.srif.empty() && !cl.help && !cl.version) {
    cl.error = "no session file given";
  }
  return cl;
}
