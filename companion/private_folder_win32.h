// What the companions' Windows hosts share about a private folder of their own: the folder it
// goes under, its name's changing part and emptying it.
#pragma once

#include <cstddef>
#include <string>

// The answer folder (answer_folder.h) for names of `room` characters after it, without its
// trailing separator (a drive's root keeps it); empty when none will do, and *why (when given)
// says why.
std::string PrivateFolderBase(size_t room, std::string* why);

// Makes a new folder base\prefix followed by six letters and digits that differ from run to run,
// tried again under other letters while the name is taken; 0 or the Windows error.
int MakePrivateFolder(const std::string& base, const std::string& prefix, std::string* path);

// The files of a folder of its own go; a folder or link in it is left (DeleteFile takes no
// folder, and a link's target is never followed).
void EmptyPrivateFolder(const std::string& folder);
