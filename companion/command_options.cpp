// The companions' common options and the reading of their command lines.
#include "companion/command_options.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kQuorinEquals = "--quorin=";
// More digits than any bound here, so that a long number is refused without overflowing.
constexpr size_t kMostSecondsDigits = 6;
// Where an option's text starts in --help.
constexpr size_t kHelpColumn = 28;

void AddOption(std::string* text, const OptionHelp& option) {
  std::string line = "  " + std::string(option.option);
  line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
  for (char c : option.text) {
    line += c;
    if (c == '\n') line += std::string(kHelpColumn, ' ');
  }
  *text += line + "\n";
}

// The value of "--name VALUE" or "--name=VALUE" at args[*i], moving *i past it; false when
// args[*i] is neither. *value is empty when the option has none.
bool TakeValue(const std::vector<std::string>& args, size_t* i, const std::string& name,
               std::string* value) {
  const std::string& arg = args[*i];
  if (arg == name) {
    if (*i + 1 < args.size()) *value = args[++*i];
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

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

CompanionCommandLine ParseCompanionCommandLine(const std::vector<std::string>& args,
                                               const ProgramArgument& own) {
  CompanionCommandLine cl;
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    if (!TakeCompanionOption(args, &i, &cl.options, &cl.error)) cl.error = own(args, &i);
  }
  return cl;
}

std::string CompanionHelp(std::string_view usageLine, std::string_view description,
                          std::string_view whose, std::initializer_list<OptionHelp> own,
                          std::string_view end) {
  std::string text = std::string(usageLine) + "\n" + std::string(description);
  std::string quorin = "run this quorin and read its control file (default: the\nquorin in " +
                       std::string(whose) + " own folder)";
  AddOption(&text, {"--quorin PATH", quorin});
  for (const OptionHelp& option : own) AddOption(&text, option);
  AddOption(&text, {"--help", "show this text"});
  AddOption(&text, {"--version", "show the version"});
  return text + std::string(end);
}

bool TakeSecondsOption(const std::vector<std::string>& args, size_t* i, const std::string& name,
                       int least, int most, int* seconds, std::string* error) {
  std::string value;
  if (!TakeValue(args, i, name, &value)) return false;
  int number = -1;
  if (!value.empty() && value.size() <= kMostSecondsDigits &&
      value.find_first_not_of("0123456789") == std::string::npos) {
    std::from_chars(value.data(), value.data() + value.size(), number);
  }
  if (number < least || number > most) {
    *error = name + " needs a whole number of seconds from " + std::to_string(least) + " to " +
             std::to_string(most);
  } else {
    *seconds = number;
  }
  return true;
}
