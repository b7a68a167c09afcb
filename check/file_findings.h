// Findings about the control file as text, whatever region a line lies in: a byte-order mark,
// lines longer than quorin reads, line ends quorin and an editor count differently, and a
// character 26 with data after it.
#pragma once

#include "check/check_state.h"
#include "core/text_file.h"

// Also keeps the editor's line numbers: call it first for each line, with line.number set to
// the editor's line, and FileLineDone after the other findings of that line.
void FileFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& reading);
void FileLineDone(CheckState& state, const ControlLine& line);
// After the last line: whether a character 26 stopped the reading with data still behind it.
void FileFindingsAtEnd(CheckState& state, TextFile& file);
