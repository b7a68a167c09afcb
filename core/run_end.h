// The end of a run: EndRun for every exit, Fail for the one fatal-error exit.
#pragma once

#include "core/short_text.h"

// Writes out and closes standard output, then ends the process. Other files stay as they are.
[[noreturn]] void EndRun(int code);
// The message as one line on standard output, then EndRun(1).
[[noreturn]] void Fail(const char* message);
