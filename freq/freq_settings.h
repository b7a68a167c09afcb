// What quorin-freq takes from the control file of the quorin it runs: its own FREQNAME and
// FREQLIMIT lines among the settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDefaultFreqName = "FAQ";
inline constexpr size_t kDefaultFreqLimit = 10;

struct FreqSettings {
  std::string stem = kDefaultFreqName;  // the magic names' stem
  size_t limit = kDefaultFreqLimit;     // names answered per request list
};

struct FreqSettingsReading {
  std::string error;               // why quorin-freq must not run; empty when it may
  std::vector<std::string> notes;  // lines worth a warning in the log
};

FreqSettingsReading ReadFreqSettings(const std::string& controlFile, FreqSettings& s);
