// What quorin-post takes from the control file of the quorin it runs: quorin's ADDRESS (read as
// quorin reads it), the robot's ROBOTNAME and CHARSET, and its own POSTPATH, POSTSIZE, ORIGIN and
// POST lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "companion/post_keys.h"
#include "post/packet.h"

struct PostEntry {
  PostLine line;
  int64_t lineNumber = 0;  // in the control file
};

struct PostSettings {
  std::string postPath;  // as written, ending with its separator
  PacketAddress address;
  std::string domain;    // after the "@" of ADDRESS, empty when none
  std::string writer = "FAQ";  // the first ROBOTNAME
  std::string charset;
  std::string origin;    // ORIGIN, else the first heading's description
  size_t postSize = kDefaultPostSize;
  std::vector<PostEntry> posts;
};

struct PostSettingsReading {
  std::string error;               // why quorin-post must not run; empty when it may
  std::vector<std::string> notes;  // lines worth a warning in the log
};

PostSettingsReading ReadPostSettings(const std::string& controlFile, PostSettings& s);

// "2:5020/2", or "2:5020/2.1" for a point.
std::string AddressText(const PacketAddress& address);
