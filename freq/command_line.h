// quorin-freq's command line: quorin-freq SRIFFILE [--quorin PATH] [--help] [--version].
#pragma once

#include <string>
#include <vector>

struct FreqCommandLine {
  std::string error;   // what is wrong with it; empty when it is right
  bool help = false;
  bool version = false;
  std::string srif;    // the session file binkd names with *S
  std::string quorin;  // --quorin PATH, empty for the quorin beside quorin-freq
};

FreqCommandLine ParseFreqCommandLine(const std::vector<std::string>& args);

extern const char* const kFreqUsage;
inline constexpr const char* kFreqVersion = "quorin-freq " QUORIN_VERSION;
