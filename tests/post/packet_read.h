// A packet of quorin-post's read back by offsets, message by message, apart from the
// program's own writer: for the Linux and the Windows suites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A packed message read back from a packet.
struct PostedMessage {
  uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0, attribute = 0;
  std::string date, to, from, subject, text;
  std::string area;   // from the text's AREA line
  std::string msgid;  // the MSGID kludge's value
  std::string body;   // the lines after the kludges, up to the tear line
};

struct PacketRead {
  bool whole = false;  // header, messages and the two NULs, nothing after
  std::string header;  // its 58 bytes
  std::vector<PostedMessage> messages;
};
PacketRead ReadPacket(const std::string& bytes);
uint16_t Field16(const std::string& bytes, size_t offset);

