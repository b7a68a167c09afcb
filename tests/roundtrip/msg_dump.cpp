// Prints a stored message (*.msg) as text, one field or text line per output line, so that the
// round-trip test can compare what the tosser and the robot wrote with plain tools. It reads
// the bytes by itself, apart from the robot's own code, so a fault there cannot hide here.
//
//   quorin_msg_dump FILE
//
// Output: "fromUserName NAME", "toUserName NAME", "subject TEXT", "dateTime TEXT", the
// thirteen numbers by their field names, "attribute" with the names of the bits set, then
// "line TEXT" for each text line ended by CR and "tail TEXT" for text after the last CR. A ^A
// is shown as "^A", other control bytes and a lone LF as "\xNN". Exit 1 for a file shorter
// than the header or a text without its NUL.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kHeaderSize = 190;

std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x01) {
      out += "^A";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A NUL-terminated field: the bytes before its first NUL (all of them when there is none).
std::string Field(const std::string& file, std::size_t offset, std::size_t size) {
  std::string field = file.substr(offset, size);
  std::size_t nul = field.find('\0');
  return nul == std::string::npos ? field : field.substr(0, nul);
}

unsigned Word(const std::string& file, std::size_t offset) {
  return static_cast<unsigned char>(file[offset]) |
         static_cast<unsigned>(static_cast<unsigned char>(file[offset + 1])) << 8;
}

std::string AttributeNames(unsigned bits) {
  static const char* const kNames[16] = {
      "Private", "Crash",   "Received", "Sent",   "FileAttached", "InTransit",
      "Orphan",  "KillSent", "Local",   "HoldForPickup", "bit10", "FileRequest",
      "ReturnReceiptRequest", "IsReturnReceipt", "AuditRequest", "FileUpdateRequest"};
  std::string names;
  for (int bit = 0; bit < 16; ++bit) {
    if (bits & (1u << bit)) {
      if (!names.empty()) names += ' ';
      names += kNames[bit];
    }
  }
  return names.empty() ? "none" : names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorin_msg_dump FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "quorin_msg_dump: cannot open %s\n", argv[1]);
    return 1;
  }
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < kHeaderSize) {
    std::fprintf(stderr, "quorin_msg_dump: %s: %zu bytes, shorter than the header\n", argv[1],
                 file.size());
    return 1;
  }
  std::size_t nul = file.find('\0', kHeaderSize);
  if (nul == std::string::npos) {
    std::fprintf(stderr, "quorin_msg_dump: %s: the text has no NUL\n", argv[1]);
    return 1;
  }

  std::printf("fromUserName %s\n", Shown(Field(file, 0, 36)).c_str());
  std::printf("toUserName %s\n", Shown(Field(file, 36, 36)).c_str());
  std::printf("subject %s\n", Shown(Field(file, 72, 72)).c_str());
  std::printf("dateTime %s\n", Shown(Field(file, 144, 20)).c_str());
  static const char* const kWords[] = {"timesRead", "destNode",  "origNode",  "cost",
                                       "origNet",   "destNet",   "destZone",  "origZone",
                                       "destPoint", "origPoint", "replyTo"};
  std::size_t offset = 164;
  for (const char* name : kWords) {
    std::printf("%s %u\n", name, Word(file, offset));
    offset += 2;
  }
  std::printf("attribute %s\n", AttributeNames(Word(file, 186)).c_str());
  std::printf("nextReply %u\n", Word(file, 188));

  const std::string text = file.substr(kHeaderSize, nul - kHeaderSize);
  std::size_t start = 0;
  for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
    std::printf("line %s\n", Shown(text.substr(start, cr - start)).c_str());
  }
  if (start < text.size()) std::printf("tail %s\n", Shown(text.substr(start)).c_str());
  return 0;
}
