// What the companions' POSIX hosts share about a private folder of their own: the folder it
// goes under, and removing one through descriptors, never through a link.
#pragma once

#include <sys/types.h>

#include <string>

// TMPDIR when it is an absolute path that can be one of quorin's words (no blank, short),
// without a trailing "/"; else /tmp.
std::string TemporaryBase();

// Makes a new folder only this user can enter, base/prefix followed by six characters that
// differ from run to run; 0 or the system's error.
int MakePrivateFolder(const std::string& base, const std::string& prefix, std::string* path);

// Why a folder was left where it is.
enum class FolderLeft { kNo, kNotAFolder, kCannotOpen, kCannotCheck, kAnotherUsers };
struct FolderRemoval {
  FolderLeft left = FolderLeft::kNo;
  int error = 0;   // the system's, when it could not be opened or checked, or not removed once
                   // emptied (a folder inside it stays, as does it then)
  uid_t owner = 0; // kAnotherUsers: whose it is
};
// Empties the folder `name` in the open folder `parent` through a descriptor of its own, opened
// without following a link, and removes it: only a folder of this user's.
FolderRemoval RemoveOwnFolderAt(int parent, const std::string& name);
// The same for the folder at path.
FolderRemoval RemoveOwnFolder(const std::string& path);
