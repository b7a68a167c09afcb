// The type 2+ packet: the header's fields at their offsets, a packed message, the end.
#include "post/packet.h"

#include <gtest/gtest.h>

namespace {

// Reads two bytes, low byte first: 5020 is 0x139c and is stored as 9c 13. The casts matter where
// char is signed, since 0x9c would become a negative int and its sign bits would overwrite the
// high byte.
uint16_t At16(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// One address serves as both origin and destination, so the tests expect the same net, node, zone
// and point on both sides.
const PacketAddress kOwn{2, 5020, 2, 7};
const PacketTime kWhen{2027, 1, 3, 20, 7, 37};

TEST(PostPacketHeader, FieldsAtTheirOffsetsWithTheCapabilityOf2Plus) {
  std::string h = PacketHeader(kOwn, kWhen);
  ASSERT_EQ(h.size(), kPacketHeaderSize);
  // The month is stored from 0, so January, given as 1 in kWhen, reads back as 0. The capability
  // copy is the capability word with its bytes swapped: 0x0001 against 0x0100.
  struct Field {
    size_t offset;
    uint16_t value;
    const char* name;
  } fields[] = {
      {0, 2, "origNode"},    {2, 2, "destNode"},       {4, 2027, "year"},
      {6, 0, "month from 0"}, {8, 3, "day"},           {10, 20, "hour"},
      {12, 7, "minute"},     {14, 37, "second"},      {18, 2, "packet type"},
      {20, 5020, "origNet"}, {22, 5020, "destNet"},    {34, 2, "qorigZone"},
      {36, 2, "qdestZone"},  {40, 0x0100, "capability copy"}, {44, 0x0001, "capability"},
      {46, 2, "origZone"},   {48, 2, "destZone"},      {50, 7, "origPoint"},
      {52, 7, "destPoint"},
  };
  for (const Field& f : fields) EXPECT_EQ(At16(h, f.offset), f.value) << f.name;
  EXPECT_EQ(h.substr(26, 8), std::string(8, '\0'));  // no password
}

TEST(PostPackedMessage, HeaderDateNamesSubjectAndText) {
  PackedMessage m{"FAQ", "All", "RULES: Rules", "AREA:RULES\rtext\r"};
  std::string p = PackMessage(kOwn, kWhen, m);
  EXPECT_EQ(At16(p, 0), 2);
  EXPECT_EQ(At16(p, 2), 2);
  EXPECT_EQ(At16(p, 4), 2);
  EXPECT_EQ(At16(p, 6), 5020);
  EXPECT_EQ(At16(p, 8), 5020);
  EXPECT_EQ(At16(p, 10), 0);
  // The length is spelled out because the string holds NULs. It adds up the fields with their
  // terminators: date 19+1, "All" 3+1, "FAQ" 3+1, subject 12+1, text 16+1. The 14 bytes skipped
  // are the fixed part checked above.
  EXPECT_EQ(p.substr(14), std::string("03 Jan 27  20:07:37\0All\0FAQ\0RULES: Rules\0"
                                      "AREA:RULES\rtext\r\0", 20 + 4 + 4 + 13 + 17));
  // Names cut to their fields; a NUL in the text ends it rather than the packet's next message.
  PackedMessage hostile{std::string(50, 'f'), "All", std::string(100, 's'),
                        std::string("a\0b", 3)};
  std::string q = PackMessage(kOwn, kWhen, hostile);
  // After the 14 fixed bytes and the 20 of the date, "All" takes 4, the first name is cut to 35
  // and the subject to 71, each plus a NUL, and the text keeps only "a" and its NUL.
  EXPECT_EQ(q.size(), 14 + 20 + 4 + 36 + 72 + 2u);
}

TEST(PostPacket, HeaderMessagesAndTwoNuls) {
  PackedMessage m{"FAQ", "All", "S", "T\r"};
  std::string bytes = PacketBytes(kOwn, kWhen, {m, m});
  std::string one = PackMessage(kOwn, kWhen, m);
  // The closing two NULs belong to the packet, not to a message, so a packet without messages
  // still has them after its header.
  EXPECT_EQ(bytes, PacketHeader(kOwn, kWhen) + one + one + std::string(2, '\0'));
  EXPECT_EQ(PacketBytes(kOwn, kWhen, {}).size(), kPacketHeaderSize + 2);
  EXPECT_EQ(PackedDate({2027, 12, 31, 23, 59, 59}), "31 Dec 27  23:59:59");
}

}  // namespace
