// Reading a companion's lines from quorin's control file, through control/'s readers.
#include "companion/companion_settings.h"

#include "companion/log_line.h"
#include "control/control_observer.h"
#include "core/text_file.h"

namespace {

// Hands the companion its lines among the settings as the settings reader passes over them.
class OwnLines : public ControlObserver {
 public:
  OwnLines(const CompanionLines& own, CompanionReading& reading) : own_(own), reading_(reading) {}

  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    if (r.region != ControlRegion::kSettings) return;
    if (r.kind == ControlLineKind::kAddress) reading_.hasAddress = true;
    if (r.kind != ControlLineKind::kOtherSetting) return;
    ShortText value;
    RobotSettingKey key = FindRobotSettingKey(line.text, &value);
    if (key == RobotSettingKey::kNone || !own_.reads(key)) return;
    const char* fault = own_.take(key, Text(value));
    if (fault != nullptr && reading_.error.empty()) {
      reading_.error = "control file line " + std::to_string(line.number) + ": " + fault;
    }
  }

 private:
  const CompanionLines& own_;
  CompanionReading& reading_;
};

}  // namespace

CompanionReading ReadCompanionSettings(const std::string& controlFile, const CompanionLines& own) {
  CompanionReading reading;
  TextFile file;
  if (OpenRead(file, MakeText(controlFile.c_str())) != 0) {
    reading.error = "cannot open the control file " + controlFile;
    return reading;
  }
  OwnLines lines(own, reading);
  SettingsError error = ReadSettingsFrom(file, reading.values, &lines);
  if (error != SettingsError::kNone) {
    reading.error = "control file " + controlFile + " line " + std::to_string(lines.linesRead) +
                    ": " + SettingsErrorMessage(error);
  }
  reading.complete = error == SettingsError::kNone;
  // Its lines after the settings are catalogue lines to quorin: say that they are not read, so
  // that a misplaced one does not go unnoticed.
  while (error == SettingsError::kNone && !AtEnd(file)) {
    ControlLine seen;
    RobotSettingKey key = FindRobotSettingKey(ReadControlLine(file, &lines, &seen), nullptr);
    if (key == RobotSettingKey::kNone || !own.reads(key)) continue;
    reading.notes.push_back("control file line " + std::to_string(seen.number) + ": " +
                            own.what +
                            " after the settings end is part of the catalogue and is not read; "
                            "move it above MAILPATH and BASEPATH");
  }
  CloseFile(file);
  return reading;
}
