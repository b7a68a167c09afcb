// ReadSettings: the control file's name from the program's own path, and its settings lines.
#include "control/settings.h"

#include "core/command_line.h"
#include "core/run_end.h"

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

// A path value ends at the first blank or ";"; it is added to what the setting holds.
ShortText PathPiece(const ShortText& value) {
  ShortText piece;
  for (int i = 0; i < value.length && !IsBlank(value.chars[i]) && value.chars[i] != ';'; ++i) {
    AppendChar(piece, value.chars[i]);
  }
  return piece;
}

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
  if (HasKey(line, "ADDRESS")) {
    reading.kind = ControlLineKind::kAddress;
    if (!ValueAfterKey(line, 7, &value)) {
      reading.value = value;
      reading.error = SettingsError::kInvalidAddress;
      return;
    }
    reading.value = value;
    reading.address = ParseFullNodeAddress(value);
    values.Address = reading.address.address;
    ShortText writtenValue;
    ValueAfterKey(written, 7, &writtenValue);
    values.Domain = ParseFullNodeAddress(writtenValue).domain;
    if (values.Address.zone == 0) reading.error = SettingsError::kInvalidAddress;
  } else if (HasKey(line, "MAILPATH") || HasKey(line, "BASEPATH")) {
    bool mail = HasKey(line, "MAILPATH");
    reading.kind = mail ? ControlLineKind::kMailPath : ControlLineKind::kBasePath;
    if (!ValueAfterKey(written, 8, &value)) {
      reading.value = value;
      reading.error = mail ? SettingsError::kInvalidMailPath : SettingsError::kInvalidBasePath;
      return;
    }
    reading.value = PathPiece(value);
    ShortText& setting = mail ? values.MailPath : values.BasePath;
    setting = Join(setting, reading.value);
  } else {
    reading.kind = ControlLineKind::kOtherSetting;
  }
}

}  // namespace

ShortText ControlFileName(const ShortText& programPath) {
  PathParts parts = SplitPath(programPath);
  // Cut to 255 characters, the name would be some other file, perhaps the program itself; so
  // would a folder cut by the dos profile (mid-name, without its "\": a file in the folder
  // above). A lone character 0 names no file at all.
  if (parts.folderCut || parts.folder.length + parts.name.length + 4 > kShortTextMax) {
    return MakeText("", 1);
  }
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

void ReadSettings() {
  if (OpenRead(ControlFile, ControlFileName(ProgramPath())) != 0) Fail("Can't open .CTL-file!");
  SettingsError error = ReadSettingsFrom(ControlFile, Settings, nullptr);
  if (error != SettingsError::kNone) Fail(SettingsErrorMessage(error));
}
