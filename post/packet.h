// A type 2+ packet of echomail, the stored form every tosser tosses: the 58-byte header, then
// packed messages, then two NUL bytes. Little-endian; no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kPacketHeaderSize = 58;
inline constexpr size_t kPackedHeaderSize = 14;  // before the date and the strings

struct PacketAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

struct PacketTime {
  int year = 1970, month = 1, day = 1;  // month 1 to 12
  int hour = 0, minute = 0, second = 0;
};

struct PackedMessage {
  std::string from;     // the writer, at most 35 bytes
  std::string to;       // "All"
  std::string subject;  // at most 71 bytes
  std::string text;     // CR-ended lines, no NUL
};

// "DD Mon YY  HH:MM:SS", the date field of a packed message.
std::string PackedDate(const PacketTime& when);

// The packet header from and to the node's own address, dated, without a password.
std::string PacketHeader(const PacketAddress& own, const PacketTime& when);
// One packed message from and to the node's own address (an echomail's addresses are those of
// the hop; the tosser rewrites them when it exports), dated; names cut to their fields.
std::string PackMessage(const PacketAddress& own, const PacketTime& when,
                        const PackedMessage& message);
// The whole packet.
std::string PacketBytes(const PacketAddress& own, const PacketTime& when,
                        const std::vector<PackedMessage>& messages);
