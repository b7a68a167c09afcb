// The options every companion's command line takes: --help (or -h), --version, and
// --quorin PATH (or --quorin=PATH), the quorin to run instead of the one beside it.
#pragma once

#include <cstddef>
#include <string>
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
