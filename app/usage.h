// What `quorin --help` and `quorin --version` print.
#pragma once

#include "core/short_text.h"

// When word is "--help" or "--version", writes the usage or the version to standard output.
void ShowUsageOrVersion(const ShortText& word);
