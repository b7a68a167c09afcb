// A program's manual on POSIX: its manual page.
#include "companion/manual_name.h"

std::string ManualName(const std::string& program) { return "man " + program; }
