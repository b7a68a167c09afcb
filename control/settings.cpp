// ReadSettings: the control file's name from the program's own path, and its settings lines.
#include "control/settings.h"

#include "core/command_line.h"
#include "core/run_end.h"

SettingsValues Settings{ShortText{}, ShortText{}, kDefaultAddress};
TextFile ControlFile;

namespace {

bool Complete(const SettingsValues& s) {
  return s.Address.zone != 0 && s.BasePath.length > 0 && s.MailPath.length > 0;
}

// What follows the key and the one character after it, without its leading blanks;
// Fail when nothing is left or a comment begins there.
ShortText ValueAfterKey(ShortText line, int keyLength, const char* message) {
  RemoveText(line, 1, keyLength + 1);
  StripLeadingBlanks(line);
  if (line.length == 0 || line.chars[0] == ';') Fail(message);
  return line;
}

// A path value ends at the first blank or ";"; it is added to what the setting holds.
void AppendPath(ShortText& setting, const ShortText& value) {
  for (int i = 0; i < value.length && !IsBlank(value.chars[i]) && value.chars[i] != ';'; ++i) {
    AppendChar(setting, value.chars[i]);
  }
}

bool HasKey(const ShortText& line, const char* key) { return FindText(MakeText(key), line) == 1; }

}  // namespace

void ReadSettings() {
  PathParts parts = SplitPath(ProgramPath());
  ShortText name = Join(Join(parts.folder, parts.name), MakeText(".Ctl"));
  if (OpenRead(ControlFile, name) != 0) Fail("Can't open .CTL-file!");

  SettingsValues& s = Settings;
  while (!AtEnd(ControlFile)) {
    ShortText line = ReadLine(ControlFile);
    StripLeadingBlanks(line);
    if (line.length > 0 && line.chars[0] != ';') {
      UpperText(line);
      if (HasKey(line, "ADDRESS")) {
        ParseNodeAddress(ValueAfterKey(line, 7, "Invalid address"), s.Address);
        if (s.Address.zone == 0) Fail("Invalid address");
      } else if (HasKey(line, "MAILPATH")) {
        AppendPath(s.MailPath, ValueAfterKey(line, 8, "Invalid path to *.MSG"));
      } else if (HasKey(line, "BASEPATH")) {
        AppendPath(s.BasePath, ValueAfterKey(line, 8, "Invalid path to document base"));
      }
    }
    if (Complete(s)) return;
  }
  Fail("Missing parameters");
}
