// How the operator finds a program's manual on this system: "man quorin-check" on POSIX, the
// text file the Windows package puts beside the program there.
#pragma once

#include <string>

std::string ManualName(const std::string& program);
