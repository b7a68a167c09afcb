// Reading quorin-freq's settings lines from quorin's control file, by the companions' reader
// and their rule for the keys and values.
#include "freq/freq_settings.h"

#include "companion/companion_settings.h"

FreqSettingsReading ReadFreqSettings(const std::string& controlFile, FreqSettings& s) {
  CompanionLines own{IsFreqSetting, "a quorin-freq setting",
                     [&s](RobotSettingKey key, std::string_view value) {
                       size_t count = 0;
                       const char* fault = RobotSettingFault(key, value, &count);
                       if (fault != nullptr) return fault;
                       if (key == RobotSettingKey::kFreqName) {
                         s.stem = std::string(TrimmedRobotValue(value));
                       } else {
                         s.limit = count;
                       }
                       return fault;
                     }};
  CompanionReading reading = ReadCompanionSettings(controlFile, own);
  return {reading.error, reading.notes};
}
