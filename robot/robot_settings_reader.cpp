// Reading the robot's settings from quorin's control file, by the companions' reader.
#include <string>

#include "companion/companion_settings.h"
#include "companion/log_line.h"
#include "robot/robot_settings.h"

namespace {

// Fills RobotSettings through the companions' shared reader, giving it a filter for the robot's
// keys and a callback that stores their values.
bool IsRobotSetting(CompanionSettingKey key) { return !IsFreqSetting(key); }

}  // namespace

ControlReading ReadRobotSettings(const std::string& controlFile, RobotSettings& s) {
  CompanionLines own{IsRobotSetting, "a robot setting",
                     [&s](CompanionSettingKey key, std::string_view value) {
                       return ApplyRobotSetting(key, value, s);
                     }};
  CompanionReading reading = ReadCompanionSettings(controlFile, own);
  // Asked only of a complete reading, so that an incomplete one keeps the reader's own error.
  if (reading.complete && !reading.hasAddress) {
    reading.error = "control file " + controlFile +
                    " has no ADDRESS line: the robot must know whose netmail it answers";
  }
  const SettingsValues& values = reading.values;
  s.mailPath = Text(values.MailPath);
  s.address = {values.Address.zone, values.Address.net, values.Address.node, values.Address.point};
  s.domain = Text(values.Domain);
  // Filled in after the reading because ROBOTNAME lines append: set earlier, "FAQ" would stay
  // beside the configured names.
  if (s.names.empty()) s.names.push_back("FAQ");
  return {reading.error, reading.notes};
}
