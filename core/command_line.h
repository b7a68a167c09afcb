// The command line as words, and the program's own path.
#pragma once

#include "core/short_text.h"

// The full path of the running program's file, cut to 255 characters.
ShortText ProgramPath();

// A word is a maximal run of characters with codes 33 to 255; there is no quoting.
int ArgumentCount();
// Word n from 1; Argument(0) is ProgramPath; empty beyond ArgumentCount.
ShortText Argument(int n);
