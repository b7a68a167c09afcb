// Reading quorin-post's lines from quorin's control file, through control/'s readers: its own
// keys and the robot's that it shares, by the companions' rule for their values.
#include "post/post_settings.h"

#include "companion/full_path.h"
#include "companion/log_line.h"
#include "companion/setting_keys.h"
#include "control/catalogue.h"
#include "control/control_observer.h"
#include "control/settings.h"
#include "core/text_file.h"

namespace {

class OwnLines final : public ControlObserver {
 public:
  OwnLines(PostSettings& s, PostSettingsReading& reading) : s_(s), reading_(reading) {}

  void OnLine(const ControlLine& line, const ControlLineReading& r) override {
    if (r.region != ControlRegion::kSettings) return;
    if (r.kind == ControlLineKind::kAddress) hasAddress = true;
    if (r.kind != ControlLineKind::kOtherSetting) return;
    const char* fault = Take(line);
    if (fault != nullptr && reading_.error.empty()) {
      reading_.error = "control file line " + std::to_string(line.number) + ": " + fault;
    }
  }

  bool hasAddress = false;
  std::string origin;

 private:
  const char* Take(const ControlLine& line) {
    ShortText value;
    CompanionSettingKey shared = FindCompanionSettingKey(line.text, &value);
    if (shared == CompanionSettingKey::kRobotName || shared == CompanionSettingKey::kCharset) {
      size_t count = 0;
      std::string v = Text(value);
      if (const char* fault = CompanionSettingFault(shared, v, &count)) return fault;
      std::string taken(TrimmedCompanionValue(v));
      if (shared == CompanionSettingKey::kCharset) s_.charset = taken;
      if (shared == CompanionSettingKey::kRobotName && !nameSet_) s_.writer = taken;
      nameSet_ = nameSet_ || shared == CompanionSettingKey::kRobotName;
      return nullptr;
    }
    PostSettingKey key = FindPostSettingKey(line.text, &value);
    if (key == PostSettingKey::kNone) return nullptr;
    std::string v = Text(value);
    PostEntry entry;
    entry.lineNumber = line.number;
    if (const char* fault = PostSettingFault(key, v, &s_.postSize, &entry.line)) return fault;
    std::string taken(TrimmedCompanionValue(v));
    if (key == PostSettingKey::kPostPath) s_.postPath = taken;
    if (key == PostSettingKey::kOrigin) origin = taken;
    if (key == PostSettingKey::kPost) s_.posts.push_back(entry);
    return nullptr;
  }

  PostSettings& s_;
  PostSettingsReading& reading_;
  bool nameSet_ = false;
};

// The first heading's description, the origin line's text when ORIGIN is not set.
std::string FirstDescription(TextFile& file) {
  NextListHeadingFrom(file, nullptr);
  std::string display = Text(DisplayLine);
  size_t end = display.find("] ");
  return end == std::string::npos ? std::string() : display.substr(end + 2);
}

// Its lines after the settings are catalogue lines to quorin: say that they are not read.
void NoteMisplacedLines(TextFile& file, ControlObserver& lines, PostSettingsReading& reading) {
  while (!AtEnd(file)) {
    ControlLine seen;
    ShortText text = ReadControlLine(file, &lines, &seen);
    if (FindPostSettingKey(text, nullptr) == PostSettingKey::kNone) continue;
    reading.notes.push_back("control file line " + std::to_string(seen.number) +
                            ": a quorin-post setting after the settings end is part of the "
                            "catalogue and is not read; move it above MAILPATH and BASEPATH");
  }
}

std::string OriginText(std::string text) {
  std::string clean;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 32 && c != 127) clean += c;
  }
  if (clean.size() > kOriginMax) clean.resize(kOriginMax);
  return clean;
}

}  // namespace

std::string AddressText(const PacketAddress& a) {
  std::string text = std::to_string(a.zone);
  text += ':';
  text += std::to_string(a.net);
  text += '/';
  text += std::to_string(a.node);
  if (a.point != 0) {
    text += '.';
    text += std::to_string(a.point);
  }
  return text;
}

PostSettingsReading ReadPostSettings(const std::string& controlFile, PostSettings& s) {
  PostSettingsReading reading;
  TextFile file;
  if (OpenRead(file, MakeText(controlFile.c_str())) != 0) {
    reading.error = "cannot open the control file " + controlFile;
    return reading;
  }
  OwnLines lines(s, reading);
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  SettingsError error = ReadSettingsFrom(file, values, &lines);
  if (error != SettingsError::kNone) {
    reading.error = "control file " + controlFile + " line " + std::to_string(lines.linesRead) +
                    ": " + SettingsErrorMessage(error);
  }
  std::string firstDescription;
  if (error == SettingsError::kNone) {
    if (!lines.hasAddress && reading.error.empty()) {
      reading.error = "control file " + controlFile +
                      " has no ADDRESS line: quorin-post must know the node it posts from";
    }
    if (s.postPath.empty() && reading.error.empty()) {
      reading.error = "control file " + controlFile +
                      " has no POSTPATH line: quorin-post must know where to write its packets";
    }
    NoteMisplacedLines(file, lines, reading);
  }
  CloseFile(file);
  if (lines.origin.empty() && OpenRead(file, MakeText(controlFile.c_str())) == 0) {
    SettingsValues again{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
    if (ReadSettingsFrom(file, again, nullptr) == SettingsError::kNone) {
      firstDescription = FirstDescription(file);
    }
    CloseFile(file);
  }
  s.origin = OriginText(lines.origin.empty() ? firstDescription : lines.origin);
  if (s.origin.empty()) s.origin = s.writer;
  if (!s.postPath.empty() && !EndsFolder(s.postPath.back())) s.postPath += kFolderEnd;
  s.address = {values.Address.zone, values.Address.net, values.Address.node, values.Address.point};
  s.domain = Text(values.Domain);
  return reading;
}
