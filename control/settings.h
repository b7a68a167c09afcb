// The control file and the settings at its top: MAILPATH, BASEPATH and ADDRESS.
#pragma once

#include "control/control_observer.h"
#include "control/node_address.h"
#include "core/short_text.h"
#include "core/text_file.h"

struct SettingsValues {
  // The two folders keep the letter case in which the control file writes them: the keys are
  // matched upper-cased, but a name is looked up from its written case first.
  ShortText MailPath;
  ShortText BasePath;
  NodeAddress Address;
  ShortText Domain;  // the word after the "@" of the ADDRESS line read last, as written
};

// The address the system has when its control file gives none.
inline constexpr NodeAddress kDefaultAddress{2, 0, 0, 0};

extern SettingsValues Settings;
extern TextFile ControlFile;

// The control file of the program at programPath: its folder and base name, then ".Ctl".
ShortText ControlFileName(const ShortText& programPath);

// Reads the settings lines of an open control file into values, which start as the caller set
// them (normally empty paths and kDefaultAddress). On kNone the settings are complete and file
// stands on the line after the one that completed them; on an error, right after the line that
// caused it (or at its end). It never ends the run. The observer, when given, is told of each line.
SettingsError ReadSettingsFrom(TextFile& file, SettingsValues& values, ControlObserver* observer);

// The piece of a MAILPATH or BASEPATH value that the setting takes: up to the first blank or
// ";". value is what follows the key, its one dropped character and the blanks after it.
ShortText PathValuePiece(const ShortText& value);

// The path quorin opens for a document: base followed by the file name. False when together
// they are longer than 255 characters: cut, the path would name some other file.
bool DocumentPath(const ShortText& base, const ShortText& file, ShortText* path);

// The message `quorin` gives for an error: "Invalid address", "Invalid path to *.MSG",
// "Invalid path to document base", "Missing parameters", or "I/O error" for a lost read.
const char* SettingsErrorMessage(SettingsError error);

// What ReadSettings found: whether the control file opened, and then how its settings read.
struct SettingsReading {
  bool opened = false;
  SettingsError error = SettingsError::kNone;
};

// Opens the named control file as ControlFile and reads its settings into Settings; on an
// opened file and kNone they are complete and ControlFile stands on the line after the one that
// completed them. The caller decides what a fault does to the run.
SettingsReading ReadSettings(const ShortText& controlFileName);
