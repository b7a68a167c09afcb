// The names DOS and Windows take for devices, whatever extension follows: a file of such a
// name cannot be stored there, and opening one opens the device.
#pragma once

#include <string_view>

// Whether one part of a path (no "/" or "\" in it) names a device: CON, PRN, AUX, NUL, COM0
// to COM9 and LPT0 to LPT9 (also with the superscript digits 1, 2 and 3, as Windows takes
// them), in any letter case, before the first "." and any blanks ahead of it.
bool IsDosDeviceName(std::string_view part);
