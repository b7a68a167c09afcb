// Findings about the catalogue: which lists and topics a request can reach (and why not, where
// none can), what a reachable topic is answered with, and lines that quorin shows otherwise than
// they are written.
#pragma once

#include "check/check_state.h"

void CatalogueFindingsForLine(CheckState& state, const ControlLine& line,
                              const ControlLineReading& reading);
// After the last line: a catalogue without a single list.
void CatalogueFindingsAtEnd(CheckState& state);
