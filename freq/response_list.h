// The lines quorin-freq adds to binkd's response list: "-" (send, then delete after the
// session, even a failed one) and the file's absolute path. binkd cuts a path at its first
// blank, takes a relative one from its own working folder and gives up the whole session on a
// folder, so only absolute paths without blanks of files made in this run are listed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether binkd reads this path back as it is: absolute, with no blank or control character.
bool IsListablePath(std::string_view path);

// The response lines for these files, in order; empty when one of them is not listable.
std::string ResponseLines(const std::vector<std::string>& paths);
