// Findings about the settings region: where quorin stops, values that cannot work, separator
// mistakes, repeated keys, headings read as settings, and what the robot needs of the settings.
#pragma once

#include "check/check_state.h"

void SettingsFindingsForLine(CheckState& state, const ControlLine& line,
                             const ControlLineReading& reading);
// When the file ends before the settings are complete.
void SettingsFindingsAtEnd(CheckState& state);
