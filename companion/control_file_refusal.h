// A companion does not start on a control file with errors: it would answer requests wrongly.
// Each error is logged as quorin-check prints it.
#pragma once

#include <string>
#include <string_view>

#include "companion/check_state.h"

// Checks the file for the purpose and logs, under the program's name, why it may not be used;
// true when it has no error.
bool ControlFileIsSound(std::string_view program, const std::string& controlFile,
                        CheckFor purpose);
