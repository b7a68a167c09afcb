// Reading quorin-freq's settings lines from quorin's control file, by the companions' reader
// and their rule for the keys and values.
#include "freq/freq_settings.h"

#include "companion/companion_settings.h"

FreqSettingsReading ReadFreqSettings(const std::string& controlFile, FreqSettings& s) {
  CompanionLines own{IsFreqSetting, "a quorin-freq setting",
                     [&s](CompanionSettingKey key, std::string_view value) {
                       size_t count = 0;
                       const char* fault = CompanionSettingFault(key, value, &count);
                       if (fault != nullptr) return fault;
                       if (key == CompanionSettingKey::kFreqName) {
                         s.stem = std::string(TrimmedCompanionValue(value));
                       } else {
                         s.limit = count;
                       }
                       return fault;
                     }};
  CompanionReading reading = ReadCompanionSettings(controlFile, own);
  return {reading.error, reading.notes};
}
