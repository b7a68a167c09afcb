// What a robot killed while it took or held the tosser's busy file leaves: the stamp it writes
// beside that file, "<busy file>.<process id>", before it links the stamp to the busy name, and
// the busy file itself.
#pragma once

#include <functional>
#include <string>

// Removes every such stamp whose process is gone and which holds just that process's id (a
// file of that pattern with anything else in it is not the robot's); logs each with `log`.
void RemoveDeadBusyStamps(const std::string& busyFile,
                         const std::function<void(const std::string& line)>& log);
// Removes the busy file when it holds a robot's stamp (a process id) and that process is gone:
// the tosser would wait on it for ever, and a run with nothing to answer would not take it.
void RemoveDeadBusyFile(const std::string& busyFile,
                        const std::function<void(const std::string& line)>& log);
