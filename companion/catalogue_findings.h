// Findings about the catalogue lines: topics of no list, broken headings, names given twice,
// topics without a file, display lines that lose ": ", settings lines that come too late, and
// the documents the topics name.
#pragma once

#include "companion/check_state.h"

void CatalogueFindingsForLine(CheckState& state, const ControlLine& line,
                              const ControlLineReading& reading);
// After the last line: a catalogue without a single list.
void CatalogueFindingsAtEnd(CheckState& state);
