// The state quorin-post keeps beside its packets: the last MSGID serial, and per posting (a POST
// line's area and what) its last posting's date and packet, and a posting written into a packet
// that is not named yet. Its text and reading back; no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "post/schedule.h"

inline constexpr const char* kStateFileName = "quorin-post.state";
inline constexpr size_t kMaxStateBytes = 1 << 20;

struct PostRecord {
  std::string key;       // PostLineKey of the POST line
  PostDate posted;       // the last posting, none when never
  std::string packet;    // the packet that last posting went into
  // A posting in a whole packet that may not be named yet: its date, the packet's temporary
  // name and the name it is given.
  bool pending = false;
  PostDate pendingDate;
  std::string temporary;
  std::string pendingPacket;
};

struct PostState {
  uint32_t serial = 0;  // the last MSGID serial written into a packet
  std::vector<PostRecord> records;
};

// The state's text; and read back. A damaged line is left out (the posting it held is then
// due as if never posted), and a packet name that is none of quorin-post's is never taken.
std::string PostStateText(const PostState& state);
PostState ReadPostState(std::string_view text);

// The record of key, nullptr when there is none.
PostRecord* FindRecord(PostState& state, const std::string& key);
const PostRecord* FindRecord(const PostState& state, const std::string& key);

// A packet's names: "<8 hex digits>.pkt" and the temporary "<8 hex digits>.tmp".
std::string PacketName(uint32_t number);
std::string TemporaryName(uint32_t number);
bool IsPacketName(std::string_view name);
bool IsTemporaryName(std::string_view name);
