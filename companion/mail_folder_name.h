// The netmail folder's name as quorin-robot opens it and quorin-check checks it: one rule for
// both, the one quorin uses to find its own files.
#pragma once

#include <string>

// MAILPATH as the file system holds it: a folder that exists only in another letter case is
// found as quorin finds its files, folder by folder ignoring the case of a to z (a name that
// exists as written always wins). As written when nothing is found, so that the caller's own
// error names what the operator wrote.
std::string MailFolderOnDisk(const std::string& mailPath);
