// quorin-freq's command line: quorin-freq SRIFFILE [--quorin PATH] [--quorin-seconds SECONDS]
// [--help] [--version].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "companion/command_options.h"

// The time one quorin may take: by default, which is also the most (the caller waits inside
// its session).
inline constexpr int kQuorinSeconds = 30;

struct FreqCommandLine {
  CompanionCommandLine common;
  std::string srif;  // the session file binkd names with *S
  int quorinSeconds = kQuorinSeconds;  // --quorin-seconds SECONDS
};

FreqCommandLine ParseFreqCommandLine(const std::vector<std::string>& args);

// The line told after a wrong command line; the text of --help: installed is the program's path
// in binkd's exec line, manual how the operator finds the manual.
inline constexpr const char* kFreqUsageLine =
    "Usage: quorin-freq SRIFFILE [--quorin PATH] [--quorin-seconds SECONDS] [--help] [--version]";
std::string FreqUsage(std::string_view installed, std::string_view manual);
inline constexpr const char* kFreqVersion = "quorin-freq " QUORIN_VERSION;
