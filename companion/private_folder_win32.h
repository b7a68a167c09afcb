// What the companions' Windows hosts share about a private folder of their own: its name's
// changing part and emptying it.
#pragma once

#include <string>

// Six letters and digits that differ from run to run and attempt to attempt.
std::string PrivateFolderSuffix(int attempt);

// The files of a folder of its own go; a folder or link in it is left (DeleteFile takes no
// folder, and a link's target is never followed).
void EmptyPrivateFolder(const std::string& folder);
