// Findings about the document a reachable topic names: what quorin answers the request with
// (the document, "* Lost in Space" or "I/O error") and what the document loses on the way.
#pragma once

#include <string>

#include "check/check_state.h"

void CheckDocument(CheckState& state, int64_t line, const std::string& topic,
                   const ShortText& file);
