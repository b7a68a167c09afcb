// What a robot killed while it took the tosser's busy file leaves: the note it writes beside
// that file, "<busy file>.<process id>", before it links the note to the busy name.
#pragma once

#include <functional>
#include <string>

// Removes every such note whose process is gone and which holds just that process's id (a
// file of that pattern with anything else in it is not the robot's); logs each with `log`.
void RemoveDeadBusyNotes(const std::string& busyFile,
                         const std::function<void(const std::string& line)>& log);
