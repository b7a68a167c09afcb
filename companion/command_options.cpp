// The companions' common options.
#include "companion/command_options.h"

namespace {

// Tests one argument per call against the shared options; the caller runs the loop and still has
// to step past what was taken.
constexpr const char* kQuorinEquals = "--quorin=";

}  // namespace

bool TakeCompanionOption(const std::vector<std::string>& args, size_t* i,
                         CompanionOptions* options, std::string* error) {
  const std::string& arg = args[*i];
  if (arg == "--help" || arg == "-h") {
    options->help = true;
  } else if (arg == "--version") {
    options->version = true;
  } else if (arg == "--quorin") {
    if (*i + 1 >= args.size() || args[*i + 1].empty()) {
      *error = "--quorin needs the path of a quorin program";
    } else {
      // Leaves *i on the path itself: from 0 it moves to 1.
      options->quorin = args[++*i];
    }
  } else if (arg.rfind(kQuorinEquals, 0) == 0 && arg.size() > std::string(kQuorinEquals).size()) {
    options->quorin = arg.substr(std::string(kQuorinEquals).size());
  } else {
    return false;
  }
  return true;
}
