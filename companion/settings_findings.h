// Findings about the settings lines: values quorin refuses, separator mistakes, paths that
// cannot work, repeated keys, headings read as settings, and settings that never complete.
#pragma once

#include "companion/check_state.h"

void SettingsFindingsForLine(CheckState& state, const ControlLine& line,
                             const ControlLineReading& reading);
// When the file ends before the settings are complete.
void SettingsFindingsAtEnd(CheckState& state);
