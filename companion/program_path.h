// The path of the running program's file as one string, however long, for every companion and
// the check: where quorin, the control file and the answers' fallback folder are looked for.
#pragma once

#include <string>

// What the host says (HostProgramPath), asked again with room for all of it, since a path cut
// short would name a file somewhere else; empty when the host cannot tell.
std::string ProgramPath();
