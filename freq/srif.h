// The session file that binkd hands a request processor: one "Key value" line each, naming
// the caller, its request list and the response list to write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Bigger than any file binkd writes (a few hundred bytes) by far; more is not a session file.
inline constexpr size_t kMaxSrifBytes = 64 * 1024;

struct Srif {
  std::string sysop;                 // the caller's sysop name
  std::vector<std::string> akas;     // every address of the caller, as written
  std::string requestList;           // the caller's request list
  std::string responseList;          // where the processor's lines go
  bool protectedSession = false;     // RemoteStatus PROTECTED: a session with a password
  bool listed = false;               // SystemStatus LISTED
  std::string callerId;              // the caller's IP address
};

struct SrifReading {
  Srif srif;
  std::string error;  // why the file cannot be used; empty when it can
};

// Reads the bytes of a session file. Keys are matched without regard to the case of a to z;
// lines may end with LF, CR LF or CR. RequestList and ResponseList must each be given exactly
// once: a second one could point anywhere, and the processor cannot tell which was meant. Keys
// it has no use for are passed over.
SrifReading ReadSrif(std::string_view bytes);

// The caller as the log names it: its first address, else its IP address.
std::string CallerName(const Srif& srif);
