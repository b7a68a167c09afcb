// The command line of every companion: the options they all take, --help (or -h), --version,
// and --quorin PATH (or --quorin=PATH), the quorin to run instead of the one beside it; each
// program's own arguments are taken by the program; a number of seconds is one rule for all.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct CompanionOptions {
  bool help = false;
  bool version = false;
  std::string quorin;  // empty for the quorin beside the companion
};

// Takes args[*i] into options when it is one of them, moving *i past the path of --quorin;
// false when it is none. *error gets what is wrong with one that is.
bool TakeCompanionOption(const std::vector<std::string>& args, size_t* i,
                         CompanionOptions* options, std::string* error);

struct CompanionCommandLine {
  std::string error;  // what is wrong with it; empty when it is right
  CompanionOptions options;
};

// Takes an argument that is no common option: moves *i past any value it takes and answers
// what is wrong with it, empty when it was taken.
using ProgramArgument = std::function<std::string(const std::vector<std::string>& args, size_t* i)>;
// Reads the whole command line, stopping at the first wrong argument.
CompanionCommandLine ParseCompanionCommandLine(const std::vector<std::string>& args,
                                               const ProgramArgument& own);

// One option in a --help text: its words, and what it does ("\n" where a line goes on).
struct OptionHelp {
  std::string_view option;
  std::string_view text;
};
// A companion's --help text: the usage line, what the program does, the options (--quorin, the
// program's own, --help, --version) in one column, then the end (exit codes, the manual).
// whose: "quorin-freq's", whose folder holds the default quorin.
std::string CompanionHelp(std::string_view usageLine, std::string_view description,
                          std::string_view whose, std::initializer_list<OptionHelp> own,
                          std::string_view end);

// The whole number of seconds after the option args[*i] (as "--name N" or "--name=N"), from
// least to most: moves *i past it; false when args[*i] is not that option. *error gets what is
// wrong with one that is.
bool TakeSecondsOption(const std::vector<std::string>& args, size_t* i, const std::string& name,
                       int least, int most, int* seconds, std::string* error);
