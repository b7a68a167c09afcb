// quorin-post's command line: quorin-post [--quorin PATH] [--plan] [--now] [--help] [--version].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "companion/command_options.h"

struct PostCommandLine {
  CompanionCommandLine common;
  bool plan = false;   // print when each POST line was posted and is due, post nothing
  bool now = false;    // post every POST line, due or not
};

PostCommandLine ParsePostCommandLine(const std::vector<std::string>& args);

inline constexpr const char* kPostUsageLine =
    "Usage: quorin-post [--quorin PATH] [--plan] [--now] [--help] [--version]";
// The text of --help: installed is the program's path in a crontab, manual how the operator
// finds the manual.
std::string PostUsage(std::string_view installed, std::string_view manual);
inline constexpr const char* kPostVersion = "quorin-post " QUORIN_VERSION;
