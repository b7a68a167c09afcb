// Findings about the document a topic names: missing under BASEPATH, a folder, unreadable, or
// holding a character 26 before its end.
#pragma once

#include <string>

#include "companion/check_state.h"

void CheckDocument(CheckState& state, int64_t line, const std::string& topic,
                   const ShortText& file);
