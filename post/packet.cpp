// The bytes of a type 2+ packet (the header with the capability word that marks 2+, its copy
// byte-swapped, and the zone and point fields of both ends).
#include "post/packet.h"

#include <cstdio>

namespace {

constexpr uint16_t kPacketType = 2;
constexpr uint16_t kMessageType = 2;
constexpr uint16_t kCapability2Plus = 0x0001;
constexpr uint8_t kProductCode = 0xFE;  // no code of its own
constexpr size_t kDateField = 20;       // with its NUL
constexpr size_t kFromField = 36, kToField = 36, kSubjectField = 72;

void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put8(std::string& out, uint8_t value) { out += static_cast<char>(value); }

// A NUL-ended string of at most field bytes, its NUL included; no NUL inside.
void PutString(std::string& out, const std::string& text, size_t field) {
  std::string s = text.substr(0, text.find('\0'));
  if (s.size() > field - 1) s.resize(field - 1);
  out += s;
  out += '\0';
}

}  // namespace

std::string PackedDate(const PacketTime& t) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  int month = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
  snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", t.day % 100, kMonths[month],
           t.year % 100, t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string PacketHeader(const PacketAddress& own, const PacketTime& when) {
  std::string h;
  h.reserve(kPacketHeaderSize);
  Put16(h, own.node);  // origNode
  Put16(h, own.node);  // destNode
  Put16(h, static_cast<uint16_t>(when.year));
  Put16(h, static_cast<uint16_t>(when.month - 1));  // 0 for January
  Put16(h, static_cast<uint16_t>(when.day));
  Put16(h, static_cast<uint16_t>(when.hour));
  Put16(h, static_cast<uint16_t>(when.minute));
  Put16(h, static_cast<uint16_t>(when.second));
  Put16(h, 0);  // baud
  Put16(h, kPacketType);
  Put16(h, own.net);  // origNet
  Put16(h, own.net);  // destNet
  Put8(h, kProductCode);
  Put8(h, 1);                   // the product's major revision
  h.append(8, '\0');            // no password
  Put16(h, own.zone);           // origZone, as type 2 readers take it
  Put16(h, own.zone);           // destZone
  Put16(h, 0);                  // auxNet: the point's net stays in origNet
  Put16(h, static_cast<uint16_t>((kCapability2Plus << 8) | (kCapability2Plus >> 8)));
  Put8(h, 0);                   // the product code's high byte
  Put8(h, 0);                   // the minor revision
  Put16(h, kCapability2Plus);
  Put16(h, own.zone);
  Put16(h, own.zone);
  Put16(h, own.point);
  Put16(h, own.point);
  h.append(4, '\0');            // the product's own data
  return h;
}

std::string PackMessage(const PacketAddress& own, const PacketTime& when,
                        const PackedMessage& m) {
  std::string out;
  out.reserve(kPackedHeaderSize + kDateField + m.text.size() + 160);
  Put16(out, kMessageType);
  Put16(out, own.node);  // origNode
  Put16(out, own.node);  // destNode
  Put16(out, own.net);   // origNet
  Put16(out, own.net);   // destNet
  Put16(out, 0);         // attributes: none for echomail
  Put16(out, 0);         // cost
  PutString(out, PackedDate(when), kDateField);
  PutString(out, m.to, kToField);
  PutString(out, m.from, kFromField);
  PutString(out, m.subject, kSubjectField);
  std::string text = m.text.substr(0, m.text.find('\0'));
  out += text;
  out += '\0';
  return out;
}

std::string PacketBytes(const PacketAddress& own, const PacketTime& when,
                        const std::vector<PackedMessage>& messages) {
  std::string bytes = PacketHeader(own, when);
  for (const PackedMessage& m : messages) bytes += PackMessage(own, when, m);
  bytes.append(2, '\0');
  return bytes;
}
