// Findings about the file as text, whatever region a line lies in: a byte-order mark, lines
// longer than 255 characters, mixed line ends, and a character 26 with data after it.
#pragma once

#include "companion/check_state.h"
#include "core/text_file.h"

void FileFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& reading);
// After the last line: whether a character 26 stopped the reading with data still behind it.
void FileFindingsAtEnd(CheckState& state, TextFile& file);
