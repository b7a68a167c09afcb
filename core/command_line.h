// The command line as words, and the program's own path.
#pragma once

#include "core/short_text.h"

// The full path of the running program's file. Where the host cannot tell it, or it is longer
// than 255 characters, a text that no open accepts (a lone character 0).
ShortText ProgramPath();

// A word is a maximal run of characters with codes 33 to 255; there is no quoting.
int ArgumentCount();
// Word n from 1; Argument(0) is ProgramPath; empty beyond ArgumentCount.
ShortText Argument(int n);
// How many characters word n (from 1) has before Argument cuts it to 255; 0 beyond ArgumentCount.
int ArgumentLength(int n);
