// Writes and reads FidoNet packets (type 2+, as Debian's crashwrite makes them) for the field
// tests, so that one packet can carry thousands of netmails into crashmail's TOSS, and the
// packets crashmail exports can be counted. It is written apart from the robot's code, so a
// fault there cannot hide here.
//
//   quorin_packet_tool write OUT.pkt FROMADDR TOADDR < MESSAGES
//     MESSAGES: one message per line, fields separated by TAB:
//       fromName  fromAddr  toName  toAddr  subject  msgid  text
//     addresses are zone:net/node; msgid "-" for none, else the MSGID kludge's serial;
//     text lines are separated by "|" and each becomes a CR-ended line.
//   quorin_packet_tool list PKT...
//     one line per message: fromName TAB toName TAB subject TAB msgid TAB reply
//     (the kludges' values, "-" when absent). Exit 1 for a packet that cannot be read or
//     ends inside a message.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPacketHeaderSize = 58;
constexpr std::size_t kMessageHeaderSize = 14;
constexpr std::size_t kDateSize = 20;
constexpr uint16_t kPacketType = 2;
constexpr uint16_t kMessageType = 2;
constexpr uint16_t kPrivate = 0x0001;
constexpr uint16_t kCapability = 0x0001;  // 2+, and its byte-swapped copy below
constexpr uint16_t kCapabilityCopy = 0x0100;
constexpr uint8_t kProductCode = 0xfe;
constexpr std::size_t kFieldCount = 7;

struct Address {
  uint16_t zone = 0, net = 0, node = 0;
};

bool ParseAddress(const std::string& text, Address* a) {
  unsigned zone, net, node;
  char end;
  if (std::sscanf(text.c_str(), "%u:%u/%u%c", &zone, &net, &node, &end) != 3) return false;
  *a = Address{static_cast<uint16_t>(zone), static_cast<uint16_t>(net),
               static_cast<uint16_t>(node)};
  return true;
}

std::string AddressText(const Address& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
}

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

uint16_t Get16(const std::string& in, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                               static_cast<unsigned char>(in[at + 1]) << 8);
}

std::string PacketHeader(const Address& from, const Address& to, const std::tm& now) {
  std::string h;
  Put16(h, from.node);
  Put16(h, to.node);
  Put16(h, static_cast<uint16_t>(now.tm_year + 1900));
  Put16(h, static_cast<uint16_t>(now.tm_mon));
  Put16(h, static_cast<uint16_t>(now.tm_mday));
  Put16(h, static_cast<uint16_t>(now.tm_hour));
  Put16(h, static_cast<uint16_t>(now.tm_min));
  Put16(h, static_cast<uint16_t>(now.tm_sec));
  Put16(h, 0);  // baud
  Put16(h, kPacketType);
  Put16(h, from.net);
  Put16(h, to.net);
  h += static_cast<char>(kProductCode);
  h += '\1';                    // serial
  h += std::string(8, '\0');    // no password
  Put16(h, from.zone);
  Put16(h, to.zone);
  Put16(h, 0);  // auxNet
  Put16(h, kCapabilityCopy);
  h += '\0';  // product code, high byte
  h += '\0';  // revision
  Put16(h, kCapability);
  Put16(h, from.zone);
  Put16(h, to.zone);
  Put16(h, 0);  // points
  Put16(h, 0);
  h += std::string(4, '\0');
  return h;
}

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, by)) parts.push_back(part);
  if (!line.empty() && line.back() == by) parts.emplace_back();
  return parts;
}

bool PackedMessage(const std::string& line, const std::string& date, std::string* out) {
  std::vector<std::string> f = Split(line, '\t');
  Address from, to;
  if (f.size() != kFieldCount || !ParseAddress(f[1], &from) || !ParseAddress(f[3], &to)) {
    return false;
  }
  std::string& m = *out;
  Put16(m, kMessageType);
  Put16(m, from.node);
  Put16(m, to.node);
  Put16(m, from.net);
  Put16(m, to.net);
  Put16(m, kPrivate);
  Put16(m, 0);  // cost
  m += date;
  m += std::string(kDateSize - date.size(), '\0');
  m += f[2] + '\0' + f[0] + '\0' + f[4] + '\0';
  m += "\1INTL " + AddressText(to) + " " + AddressText(from) + "\r";
  if (f[5] != "-") m += "\1MSGID: " + AddressText(from) + " " + f[5] + "\r";
  for (const std::string& text : Split(f[6], '|')) m += text + "\r";
  m += '\0';
  return true;
}

int Write(const std::string& path, const std::string& fromText, const std::string& toText) {
  Address from, to;
  if (!ParseAddress(fromText, &from) || !ParseAddress(toText, &to)) {
    std::fprintf(stderr, "quorin_packet_tool: bad address\n");
    return 2;
  }
  std::time_t t = std::time(nullptr);
  std::tm now = *std::localtime(&t);
  char date[kDateSize];
  std::strftime(date, sizeof date, "%d %b %y  %H:%M:%S", &now);
  std::string packet = PacketHeader(from, to, now);
  std::string line;
  for (long n = 1; std::getline(std::cin, line); ++n) {
    if (!PackedMessage(line, date, &packet)) {
      std::fprintf(stderr, "quorin_packet_tool: message line %ld is not %zu fields\n", n,
                   kFieldCount);
      return 2;
    }
  }
  Put16(packet, 0);
  std::ofstream file(path, std::ios::binary);
  file << packet;
  file.close();
  if (!file) {
    std::fprintf(stderr, "quorin_packet_tool: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// A NUL-terminated string at `at`; false when the packet ends first.
bool TakeString(const std::string& p, std::size_t* at, std::string* s) {
  std::size_t nul = p.find('\0', *at);
  if (nul == std::string::npos) return false;
  *s = p.substr(*at, nul - *at);
  *at = nul + 1;
  return true;
}

std::string Kludge(const std::string& text, const std::string& name) {
  std::string key = "\1" + name + ": ";
  std::size_t at = text.find(key);
  if (at == std::string::npos) return "-";
  at += key.size();
  return text.substr(at, text.find('\r', at) - at);
}

int List(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "quorin_packet_tool: cannot open %s\n", path.c_str());
    return 1;
  }
  const std::string p((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = kPacketHeaderSize;
  while (at + 2 <= p.size()) {
    if (Get16(p, at) == 0) return 0;
    at += kMessageHeaderSize + kDateSize;
    std::string to, from, subject, text;
    if (at > p.size() || !TakeString(p, &at, &to) || !TakeString(p, &at, &from) ||
        !TakeString(p, &at, &subject) || !TakeString(p, &at, &text)) {
      break;
    }
    std::printf("%s\t%s\t%s\t%s\t%s\n", from.c_str(), to.c_str(), subject.c_str(),
                Kludge(text, "MSGID").c_str(), Kludge(text, "REPLY").c_str());
  }
  std::fprintf(stderr, "quorin_packet_tool: %s ends inside a message\n", path.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
  if (args.size() >= 2 && args[0] == "list") {
    int code = 0;
    for (std::size_t i = 1; i < args.size(); ++i) code |= List(args[i]);
    return code;
  }
  std::fprintf(stderr,
               "usage: quorin_packet_tool write OUT FROMADDR TOADDR < MESSAGES\n"
               "       quorin_packet_tool list PKT...\n");
  return 2;
}
