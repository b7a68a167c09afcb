// quorin-freq's command line: quorin-freq SRIFFILE [--quorin PATH] [--help] [--version].
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FreqCommandLine {
  std::string error;   // what is wrong with it; empty when it is right
  bool help = false;
  bool version = false;
  std::string srif;    // the session file binkd names with *S
  std::string quorin;  // --quorin PATH, empty for the quorin beside quorin-freq
};

FreqCommandLine ParseFreqCommandLine(const std::vector<std::string>& args);

// The text of --help: installed is the program's path in binkd's exec line, manual how the
// operator finds the manual.
std::string FreqUsage(std::string_view installed, std::string_view manual);
inline constexpr const char* kFreqVersion = "quorin-freq " QUORIN_VERSION;
