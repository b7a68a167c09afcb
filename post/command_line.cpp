// quorin-post's command line and its usage text.
#include "post/command_line.h"

// Holds the help text and argument reading for the posting program. Both lean on the shared
// companion helpers: PostUsage hands its own wording to CompanionHelp, and ParsePostCommandLine
// gives the shared parser a callback for the two options known only here.
std::string PostUsage(std::string_view installed, std::string_view manual) {
  return CompanionHelp(
      kPostUsageLine,
      "Posts quorin's answers (the catalogue, a list, a document) to echo areas on the days the\n"
      "control file's POST lines name: one type 2+ packet per run in POSTPATH, for the tosser\n"
      "to toss (crashmail TOSSDIR <POSTPATH> NOSECURITY). Run it once a day.\n",
      "quorin-post's",
      {{"--plan", "show when each POST line was posted and is due next;\npost nothing"},
       {"--now", "post every POST line now, due or not"}},
      "cron:  17 4 * * *  " + std::string(installed) +
          "\n"
          "Exit codes: 0 done, 1 a posting failed or was skipped, 2 a wrong command line or\n"
          "control file.\nSee " +
          std::string(manual) + ".\n");
}

PostCommandLine ParsePostCommandLine(const std::vector<std::string>& args) {
  PostCommandLine cl;
  // The callback answers with an error text, or an empty string when it took the argument. Neither
  // option has a value, so the index stays where it is.
  cl.common = ParseCompanionCommandLine(args, [&](const std::vector<std::string>& all, size_t* i) {
    const std::string& arg = all[*i];
    if (arg == "--plan") {
      cl.plan = true;
    } else if (arg == "--now") {
      cl.now = true;
    } else {
      return "unknown argument '" + arg + "'";
    }
    return std::string();
  });
  // Tested after the whole line is read, so the order of the two options does not matter; an error
  // already found is kept.
  if (cl.common.error.empty() && cl.plan && cl.now) {
    cl.common.error = "--plan posts nothing, so it cannot go with --now";
  }
  return cl;
}
