// The settings at the top of the control file (MAILPATH, BASEPATH, ADDRESS), read into values,
// and the control file's name beside the program.
#include "control/settings.h"

SettingsValues Settings{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
TextFile ControlFile;

namespace {

bool Complete(const SettingsValues& s) {
  return s.Address.zone != 0 && s.BasePath.length > 0 && s.MailPath.length > 0;
}

// What follows the key and the one character after it, without its leading blanks; false when
// nothing is left or a comment begins there.
bool ValueAfterKey(ShortText line, int keyLength, ShortText* value) {
  RemoveText(line, 1, keyLength + 1);
  StripLeadingBlanks(line);
  *value = line;
  return line.length > 0 && line.chars[0] != ';';
}

// The keys as the upper-cased line begins with them; a value follows one character after.
constexpr char kAddressKey[] = "ADDRESS";
constexpr char kMailPathKey[] = "MAILPATH";
constexpr char kBasePathKey[] = "BASEPATH";
constexpr int kAddressKeyLength = sizeof kAddressKey - 1;
constexpr int kPathKeyLength = sizeof kMailPathKey - 1;
static_assert(sizeof kBasePathKey == sizeof kMailPathKey, "both path keys are read alike");

bool HasKey(const ShortText& line, const char* key) { return FindText(MakeText(key), line) == 1; }

// Reads one line in the settings region into values; the line is as ReadLine gave it.
void ReadSettingsLine(ShortText line, SettingsValues& values, ControlLineReading& reading) {
  StripLeadingBlanks(line);
  if (line.length == 0) return;
  if (line.chars[0] == ';') {
    reading.kind = ControlLineKind::kComment;
    return;
  }
  ShortText written = line;  // upper-casing changes no length, so positions stay the same
  UpperText(line);
  ShortText value;
  if (HasKey(line, kAddressKey)) {
    reading.kind = ControlLineKind::kAddress;
    if (!ValueAfterKey(line, kAddressKeyLength, &value)) {
      reading.value = value;
      reading.error = SettingsError::kInvalidAddress;
      return;
    }
    reading.value = value;
    reading.address = ParseFullNodeAddress(value);
    values.Address = reading.address.address;
    ShortText writtenValue;
    ValueAfterKey(written, kAddressKeyLength, &writtenValue);
    values.Domain = ParseFullNodeAddress(writtenValue).domain;
    if (values.Address.zone == 0) reading.error = SettingsError::kInvalidAddress;
  } else if (HasKey(line, kMailPathKey) || HasKey(line, kBasePathKey)) {
    bool mail = HasKey(line, kMailPathKey);
    reading.kind = mail ? ControlLineKind::kMailPath : ControlLineKind::kBasePath;
    if (!ValueAfterKey(written, kPathKeyLength, &value)) {
      reading.value = value;
      reading.error = mail ? SettingsError::kInvalidMailPath : SettingsError::kInvalidBasePath;
      return;
    }
    reading.value = PathValuePiece(value);
    ShortText& setting = mail ? values.MailPath : values.BasePath;
    setting = Join(setting, reading.value);
  } else {
    reading.kind = ControlLineKind::kOtherSetting;
  }
}

}  // namespace

// A path value ends at the first blank or ";"; it is added to what the setting holds.
ShortText PathValuePiece(const ShortText& value) {
  ShortText piece;
  for (int i = 0; i < value.length && !IsBlank(value.chars[i]) && value.chars[i] != ';'; ++i) {
    AppendChar(piece, value.chars[i]);
  }
  return piece;
}

bool DocumentPath(const ShortText& base, const ShortText& file, ShortText* path) {
  if (base.length + file.length > kShortTextMax) return false;
  *path = Join(base, file);
  return true;
}

ShortText ControlFileName(const ShortText& programPath) {
  PathParts parts = SplitPath(programPath);
  // Cut to 255 characters, the name would be some other file, perhaps the program itself;
  // a lone character 0 names no file at all.
  if (parts.folder.length + parts.name.length + 4 > kShortTextMax) return MakeText("", 1);
  return Join(Join(parts.folder, parts.name), MakeText(".Ctl"));
}

SettingsError ReadSettingsFrom(TextFile& file, SettingsValues& values, ControlObserver* observer) {
  while (!AtEnd(file)) {
    ControlLine seen;
    ShortText line = ReadControlLine(file, observer, &seen);
    ControlLineReading reading;
    ReadSettingsLine(line, values, reading);
    // A fault found in what a failed read left is the lost read's.
    if (reading.error != SettingsError::kNone && PendingFailure != 0) {
      reading.error = SettingsError::kLostRead;
    }
    reading.completesSettings = reading.error == SettingsError::kNone && Complete(values);
    if (observer != nullptr) observer->OnLine(seen, reading);
    if (reading.error != SettingsError::kNone) return reading.error;
    if (reading.completesSettings) return SettingsError::kNone;
  }
  return PendingFailure != 0 ? SettingsError::kLostRead : SettingsError::kMissingParameters;
}

const char* SettingsErrorMessage(SettingsError error) {
  switch (error) {
    case SettingsError::kNone: return "";
    case SettingsError::kInvalidAddress: return "Invalid address";
    case SettingsError::kInvalidMailPath: return "Invalid path to *.MSG";
    case SettingsError::kInvalidBasePath: return "Invalid path to document base";
    case SettingsError::kMissingParameters: return "Missing parameters";
    case SettingsError::kLostRead: return "I/O error";
  }
  return "I/O error";
}

SettingsReading ReadSettings(const ShortText& controlFileName) {
  if (OpenRead(ControlFile, controlFileName) != 0) return SettingsReading{false, {}};
  return SettingsReading{true, ReadSettingsFrom(ControlFile, Settings, nullptr)};
}
