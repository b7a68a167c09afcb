// Reading quorin-freq's settings lines from quorin's control file, through control/'s readers
// and the companions' rule for their keys and values.
#include "freq/freq_settings.h"

#include "companion/log_line.h"
#include "companion/setting_keys.h"
#include "control/control_observer.h"
#include "control/settings.h"
#include "core/text_file.h"

namespace {

// Takes quorin-freq's lines among the settings as the settings reader passes over them.
class FreqLines : public ControlObserver {
 public:
  FreqLines(FreqSettings& settings, FreqSettingsReading& reading)
      : settings_(settings), reading_(reading) {}

  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    if (r.region != ControlRegion::kSettings || r.kind != ControlLineKind::kOtherSetting) return;
    ShortText value;
    RobotSettingKey key = FindRobotSettingKey(line.text, &value);
    if (!IsFreqSetting(key)) return;
    size_t count = 0;
    if (const char* fault = RobotSettingFault(key, Text(value), &count)) {
      if (reading_.error.empty()) {
        reading_.error = "control file line " + std::to_string(line.number) + ": " + fault;
      }
    } else if (key == RobotSettingKey::kFreqName) {
      settings_.stem = std::string(TrimmedRobotValue(Text(value)));
    } else {
      settings_.limit = count;
    }
  }

 private:
  FreqSettings& settings_;
  FreqSettingsReading& reading_;
};

}  // namespace

FreqSettingsReading ReadFreqSettings(const std::string& controlFile, FreqSettings& s) {
  FreqSettingsReading reading;
  TextFile file;
  if (OpenRead(file, MakeText(controlFile.c_str())) != 0) {
    reading.error = "cannot open the control file " + controlFile;
    return reading;
  }
  FreqLines lines(s, reading);
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  SettingsError error = ReadSettingsFrom(file, values, &lines);
  if (error != SettingsError::kNone) {
    reading.error = "control file " + controlFile + " line " + std::to_string(lines.linesRead) +
                    ": " + SettingsErrorMessage(error);
  }
  // Its lines after the settings are catalogue lines to quorin: say that they are not read.
  while (error == SettingsError::kNone && !AtEnd(file)) {
    ControlLine seen;
    if (!IsFreqSetting(FindRobotSettingKey(ReadControlLine(file, &lines, &seen), nullptr))) {
      continue;
    }
    reading.notes.push_back("control file line " + std::to_string(seen.number) +
                            ": a quorin-freq setting after the settings end is part of the "
                            "catalogue and is not read; move it above MAILPATH and BASEPATH");
  }
  CloseFile(file);
  return reading;
}
