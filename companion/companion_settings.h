// Reading a companion's own lines from quorin's control file: the settings as quorin reads them,
// each of the companion's lines among them handed to it. The catalogue is not read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/setting_keys.h"
#include "control/settings.h"

struct CompanionReading {
  std::string error;               // why the companion must not run; empty when it may
  std::vector<std::string> notes;  // lines worth a warning in the log
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};  // quorin's
  bool complete = false;           // the settings were read to their end
  bool hasAddress = false;         // an ADDRESS line was among them
};

struct CompanionLines {
  bool (*reads)(CompanionSettingKey key);  // which keys are the companion's
  const char* what;                    // its lines in a note: "a robot setting"
  // Takes the value of one of its lines; returns why it is refused, nullptr when taken.
  std::function<const char*(CompanionSettingKey key, std::string_view value)> take;
};

CompanionReading ReadCompanionSettings(const std::string& controlFile, const CompanionLines& own);
