// quorin-freq's command line and its usage text.
#include "freq/command_line.h"

// Builds the --help text and turns the arguments into a FreqCommandLine. The companions' shared
// parser walks the arguments, while a callback here takes the seconds option and the single
// session file; a mistake ends up as text in common.error.
std::string FreqUsage(std::string_view installed, std::string_view manual) {
  return CompanionHelp(
      kFreqUsageLine,
      "Answers the magic names of a file request (FAQ, FAQ.<list>, FAQ.<list>.<topic>) with\n"
      "quorin during a binkd session: reads the session file binkd passes as *S, makes each\n"
      "answer a file in a private folder and adds it to the session's response list.\n",
      "quorin-freq's",
      {{"--quorin-seconds SECONDS",
        "give each quorin run this long, 1 to 30 (default 30);\nthe whole request list gets "
        "four times as long"}},
      "binkd:  exec \"" + std::string(installed) +
          " *S\" *.req\n"
          "Exit codes: 0 every name of quorin's was answered, 1 one could not be, 2 a wrong\n"
          "command line or an unreadable session file.\nSee " +
          std::string(manual) + ".\n");
}

FreqCommandLine ParseFreqCommandLine(const std::vector<std::string>& args) {
  FreqCommandLine cl;
  cl.common = ParseCompanionCommandLine(args, [&](const std::vector<std::string>& all, size_t* i) {
    const std::string& arg = all[*i];
    std::string error;
    if (TakeSecondsOption(all, i, "--quorin-seconds", 1, kQuorinSeconds, &cl.quorinSeconds,
                          &error)) {
      return error;
    }
    // An empty argument has to be refused: an empty srif stands for "none given yet", both in the
    // next check and after the parse. The test also comes before arg[0] is looked at.
    if (arg.empty() || arg[0] == '-') return "unknown argument '" + arg + "'";
    if (!cl.srif.empty()) return "one session file only, not also '" + arg + "'";
    cl.srif = arg;
    return error;
  });
  const CompanionOptions& options = cl.common.options;
  // Only when nothing else was wrong, so the first error is the one told; --help and --version
  // need no session file.
  if (cl.common.error.empty() && cl.srif.empty() && !options.help && !options.version) {
    cl.common.error = "no session file given";
  }
  return cl;
}
