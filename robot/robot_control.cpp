// Reading the robot's settings from quorin's control file, through the readers of control/.
#include <string>

#include "control/control_observer.h"
#include "companion/log_line.h"
#include "companion/setting_keys.h"
#include "control/settings.h"
#include "core/text_file.h"
#include "robot/robot_settings.h"

namespace {

// Takes the robot's lines among the settings as the settings reader passes over them.
class RobotLines : public ControlObserver {
 public:
  RobotLines(RobotSettings& settings, ControlReading& reading)
      : settings_(settings), reading_(reading) {}

  // Gets each line from both passes in ReadRobotSettings, since the same observer goes to
  // ReadSettingsFrom and to ReadControlLine; the region test keeps catalogue lines from changing
  // the settings.
  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    if (r.region != ControlRegion::kSettings) return;
    if (r.kind == ControlLineKind::kAddress) hasAddress = true;
    if (r.kind != ControlLineKind::kOtherSetting) return;
    ShortText value;
    RobotSettingKey key = FindRobotSettingKey(line.text, &value);
    if (key == RobotSettingKey::kNone) return;
    const char* fault = ApplyRobotSetting(key, Text(value), settings_);
    if (fault != nullptr && reading_.error.empty()) {
      reading_.error = "control file line " + std::to_string(line.number) + ": " + fault;
    }
  }

  bool hasAddress = false;

 private:
  // Held by reference, so both objects must outlive the reading.
  RobotSettings& settings_;
  ControlReading& reading_;
};

}  // namespace

// Errors come back in the result's error text; s may be partly filled by then, so check that text
// before using s. If the file can't be opened, s is left untouched.
ControlReading ReadRobotSettings(const std::string& controlFile, RobotSettings& s) {
  ControlReading reading;
  TextFile file;
  if (OpenRead(file, MakeText(controlFile.c_str())) != 0) {
    reading.error = "cannot open the control file " + controlFile;
    return reading;
  }
  RobotLines lines(s, reading);
  // The address starts as a default, so its value can't show whether the file gave one; hasAddress
  // tells that.
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  SettingsError error = ReadSettingsFrom(file, values, &lines);
  if (error != SettingsError::kNone) {
    // Replaces a fault OnLine may have stored, as does the missing address below.
    reading.error = "control file " + controlFile + " line " + std::to_string(lines.linesRead) +
                    ": " + SettingsErrorMessage(error);
  } else if (!lines.hasAddress) {
    reading.error = "control file " + controlFile +
                    " has no ADDRESS line: the robot must know whose netmail it answers";
  }
  // The robot's lines after the settings are catalogue lines to quorin: say that they are not
  // read, so a misplaced ROBOTNAME does not go unnoticed.
  while (error == SettingsError::kNone && !AtEnd(file)) {
    ControlLine seen;
    ShortText line = ReadControlLine(file, &lines, &seen);
    // Only the key matters here, so no value is asked for.
    if (FindRobotSettingKey(line, nullptr) != RobotSettingKey::kNone) {
      reading.notes.push_back("control file line " + std::to_string(seen.number) +
                              ": a robot setting after the settings end is part of the "
                              "catalogue and is not read; move it above MAILPATH and BASEPATH");
    }
  }
  CloseFile(file);
  s.mailPath = Text(values.MailPath);
  s.address = {values.Address.zone, values.Address.net, values.Address.node, values.Address.point};
  s.domain = Text(values.Domain);
  // Filled in after the reading, so the default never joins names already given.
  if (s.names.empty()) s.names.push_back("FAQ");
  return reading;
}
