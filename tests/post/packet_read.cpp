// Reading a packet back by offsets.
#include "tests/post/packet_read.h"

namespace {

constexpr size_t kHeader = 58;
// Seven two-byte numbers, then the 20 bytes where the date starts; the other strings follow the
// date's NUL.
constexpr size_t kPackedFixed = 14 + 20;

// A NUL-ended string from at; at moves past its NUL. False when there is none.
bool TakeString(const std::string& bytes, size_t* at, std::string* out) {
  size_t end = bytes.find('\0', *at);
  // On failure neither at nor out has been changed.
  if (end == std::string::npos) return false;
  *out = bytes.substr(*at, end - *at);
  *at = end + 1;
  return true;
}

// Sorts the text's lines into area, msgid and body; m.text itself stays whole. Lines starting with
// \x01 are dropped only until the first ordinary line, after which they count as body, except
// MSGID.
void ReadText(PostedMessage& m) {
  size_t at = 0;
  bool kludges = true;
  while (at < m.text.size()) {
    size_t end = m.text.find('\r', at);
    // A last line without a CR runs to the end of the text, and still gets a CR in the body.
    if (end == std::string::npos) end = m.text.size();
    std::string line = m.text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("AREA:", 0) == 0 && m.area.empty()) {
      m.area = line.substr(5);
    } else if (line.rfind("\x01MSGID: ", 0) == 0) {
      m.msgid = line.substr(8);
    } else if (kludges && !line.empty() && line[0] == '\x01') {
      continue;
    } else if (line.rfind("--- ", 0) == 0) {
      // Whatever follows the tear line, such as the origin line, is found only in m.text.
      break;
    } else {
      kludges = false;
      m.body += line + "\r";
    }
  }
}

}  // namespace

uint16_t Field16(const std::string& bytes, size_t offset) {
  // Low byte first: 9C 13 gives 0x139C, 5020. Without the unsigned casts a byte from 0x80 up could
  // be sign-extended and spoil the high half. The caller makes sure that offset + 1 lies within
  // bytes.
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// An early return leaves whole false but keeps the messages read so far.
PacketRead ReadPacket(const std::string& bytes) {
  PacketRead packet;
  if (bytes.size() < kHeader + 2) return packet;
  packet.header = bytes.substr(0, kHeader);
  size_t at = kHeader;
  while (at + 2 <= bytes.size() && Field16(bytes, at) == 2) {
    if (at + kPackedFixed > bytes.size()) return packet;
    PostedMessage m;
    m.origNode = Field16(bytes, at + 2);
    m.destNode = Field16(bytes, at + 4);
    m.origNet = Field16(bytes, at + 6);
    m.destNet = Field16(bytes, at + 8);
    m.attribute = Field16(bytes, at + 10);
    size_t p = at + 14;
    if (!TakeString(bytes, &p, &m.date) || !TakeString(bytes, &p, &m.to) ||
        !TakeString(bytes, &p, &m.from) || !TakeString(bytes, &p, &m.subject) ||
        !TakeString(bytes, &p, &m.text)) {
      return packet;
    }
    ReadText(m);
    packet.messages.push_back(m);
    at = p;
  }
  // The size is compared first, so Field16 reads only when exactly two bytes are left.
  packet.whole = at + 2 == bytes.size() && Field16(bytes, at) == 0;
  return packet;
}

