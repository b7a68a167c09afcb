// Findings about quorin-post's lines: each value by quorin-post's own rule, its folder, and a
// POST line that names a list or topic no request reaches.
#pragma once

#include "check/check_state.h"

// Every line the check reads: quorin-post's settings lines, and the catalogue's lists and
// topics that POST lines may name.
void PostFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& reading);
// Once the whole file is read.
void PostFindingsAtEnd(CheckState& state);
