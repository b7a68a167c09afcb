// Reading a companion's lines from quorin's control file, through control/'s readers.
#include "companion/companion_settings.h"

#include "companion/control_file_reader.h"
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
    CompanionSettingKey key = FindCompanionSettingKey(line.text, &value);
    if (key == CompanionSettingKey::kNone || !own_.reads(key)) return;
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
  TextFile& file = ControlFileReader();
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
  // Nothing after the settings is read: a companion's line there is a topic to quorin, which
  // quorin-check points out; the catalogue's length costs a start nothing.
  CloseFile(file);
  return reading;
}
