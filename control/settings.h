// The control file and the settings at its top: MAILPATH, BASEPATH and ADDRESS.
#pragma once

#include "control/node_address.h"
#include "core/short_text.h"
#include "core/text_file.h"

struct SettingsValues {
  ShortText MailPath;
  ShortText BasePath;
  NodeAddress Address;
};

// The address the system has when its control file gives none.
inline constexpr NodeAddress kDefaultAddress{2, 0, 0, 0};

extern SettingsValues Settings;
extern TextFile ControlFile;

// Opens the control file beside the program and reads the settings; returns with them complete
// and ControlFile open on the line after the one that completed them. Any fault ends the run.
void ReadSettings();
