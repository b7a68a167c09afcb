// A companion does not start on a control file with errors in its settings: quorin would stop
// on every request, or the companion would answer wrongly. Each error is logged as quorin-check
// prints it. The catalogue is not read here: its faults stop no run, and reading it would make
// every start cost as much as the catalogue is long.
#pragma once

#include <string>
#include <string_view>

#include "check/check_state.h"

// Checks the file's settings for the purpose and logs, under the program's name, why it may not
// be used; true when they have no error.
bool ControlFileIsSound(std::string_view program, const std::string& controlFile,
                        CheckFor purpose);
