// quorin-post's command line and its usage text.
#include "post/command_line.h"

#include "companion/command_options.h"

std::string PostUsage(std::string_view installed, std::string_view manual) {
  std::string text = std::string(kPostUsageLine) +
    "\n"
    "Posts quorin's answers (the catalogue, a list, a document) to echo areas on the days the\n"
    "control file's POST lines name: one type 2+ packet per run in POSTPATH, for the tosser\n"
    "to toss (crashmail TOSSDIR <POSTPATH> NOSECURITY). Run it once a day.\n"
    "  --quorin PATH  run this quorin and read its control file (default: the quorin in\n"
    "                 quorin-post's own folder)\n"
    "  --plan         show when each POST line was posted and is due next; post nothing\n"
    "  --now          post every POST line now, due or not\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "cron:  17 4 * * *  ";
  text += installed;
  text += "\n"
          "Exit codes: 0 done, 1 a posting failed or was skipped, 2 a wrong command line or\n"
          "control file.\nSee ";
  text += manual;
  return text + ".\n";
}

PostCommandLine ParsePostCommandLine(const std::vector<std::string>& args) {
  PostCommandLine cl;
  CompanionOptions options;
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (TakeCompanionOption(args, &i, &options, &cl.error)) continue;
    if (arg == "--plan") {
      cl.plan = true;
    } else if (arg == "--now") {
      cl.now = true;
    } else {
      cl.error = "unknown argument '" + arg + "'";
    }
  }
  if (cl.error.empty() && cl.plan && cl.now) {
    cl.error = "--plan posts nothing, so it cannot go with --now";
  }
  cl.help = options.help;
  cl.version = options.version;
  cl.quorin = options.quorin;
  return cl;
}
