// Reading quorin-freq's settings lines from quorin's control file, through control/'s readers.
#include "freq/freq_settings.h"

#include "control/control_observer.h"
#include "control/settings.h"
#include "core/ascii.h"
#include "core/text_file.h"

namespace {

constexpr size_t kMaxFreqLimit = 100;
constexpr size_t kMaxFreqNameLength = 32;

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
  return v;
}

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-';
}

const char* TakeName(std::string_view v, FreqSettings& s) {
  if (v.empty() || v.size() > kMaxFreqNameLength) {
    return "FREQNAME must be one word of 1 to 32 letters, digits, _ or -";
  }
  for (char c : v) {
    if (!IsNameCharacter(c)) return "FREQNAME must be one word of 1 to 32 letters, digits, _ or -";
  }
  s.stem = std::string(v);
  return nullptr;
}

const char* TakeLimit(std::string_view v, FreqSettings& s) {
  size_t n = 0;
  if (v.empty() || v.size() > 3) return "FREQLIMIT must be a number from 1 to 100";
  for (char c : v) {
    if (c < '0' || c > '9') return "FREQLIMIT must be a number from 1 to 100";
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  if (n < 1 || n > kMaxFreqLimit) return "FREQLIMIT must be a number from 1 to 100";
  s.limit = n;
  return nullptr;
}

}  // namespace

namespace {

enum class FreqKey { kNone, kName, kLimit };

// The key a settings line begins with, by quorin's rule for its own keys (blanks first, any
// case, the one character after the key dropped); value gets the rest, trimmed.
FreqKey KeyOf(const ShortText& line, std::string_view* value) {
  std::string_view text(line.chars, line.length);
  text = Trimmed(text);
  const struct {
    const char* name;
    FreqKey key;
  } keys[] = {{"FREQNAME", FreqKey::kName}, {"FREQLIMIT", FreqKey::kLimit}};
  for (const auto& k : keys) {
    std::string_view name(k.name);
    if (text.size() < name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) same = SameLetterCase(text[i], name[i]);
    if (!same) continue;
    std::string_view rest = text.substr(name.size());
    if (!rest.empty()) rest.remove_prefix(1);
    *value = Trimmed(rest);
    return k.key;
  }
  return FreqKey::kNone;
}

class FreqLines : public ControlObserver {
 public:
  FreqLines(FreqSettings& settings, FreqSettingsReading& reading)
      : settings_(settings), reading_(reading) {}

  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    std::string_view value;
    FreqKey key = KeyOf(line.text, &value);
    if (key == FreqKey::kNone) return;
    if (r.region != ControlRegion::kSettings || r.kind != ControlLineKind::kOtherSetting) return;
    const char* fault = key == FreqKey::kName ? TakeName(value, settings_)
                                              : TakeLimit(value, settings_);
    if (fault != nullptr && reading_.error.empty()) {
      reading_.error = "control file line " + std::to_string(line.number) + ": " + fault;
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
    std::string_view value;
    if (KeyOf(ReadControlLine(file, &lines, &seen), &value) == FreqKey::kNone) continue;
    reading.notes.push_back("control file line " + std::to_string(seen.number) +
                            ": a quorin-freq setting after the settings end is part of the "
                            "catalogue and is not read; move it above MAILPATH and BASEPATH");
  }
  CloseFile(file);
  return reading;
}
