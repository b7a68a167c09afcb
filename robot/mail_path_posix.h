// Whether a user other than root could change which folder a path names (the idea of sshd's
// strict modes): a robot started as root works as root only in a folder no other user steers.
#pragma once

#include <sys/stat.h>

#include <string>

// The first folder or link on the way to path (links followed, the folder itself included)
// that another user than root could change, with why; empty when there is none and path still
// names the folder `target` describes.
std::string WhatOthersCanChange(const std::string& path, const struct stat& target);
