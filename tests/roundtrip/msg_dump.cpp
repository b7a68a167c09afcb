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

#include "tests/roundtrip/msg_bytes.h"

namespace {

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
  if (file.size() < kMsgHeaderSize) {
    std::fprintf(stderr, "quorin_msg_dump: %s: %zu bytes, shorter than the header\n", argv[1],
                 file.size());
    return 1;
  }
  std::size_t nul = file.find('\0', kMsgHeaderSize);
  if (nul == std::string::npos) {
    std::fprintf(stderr, "quorin_msg_dump: %s: the text has no NUL\n", argv[1]);
    return 1;
  }

  std::printf("fromUserName %s\n", ShownBytes(MsgField(file, 0, 36)).c_str());
  std::printf("toUserName %s\n", ShownBytes(MsgField(file, 36, 36)).c_str());
  std::printf("subject %s\n", ShownBytes(MsgField(file, 72, 72)).c_str());
  std::printf("dateTime %s\n", ShownBytes(MsgField(file, 144, 20)).c_str());
  static const char* const kWords[] = {"timesRead", "destNode",  "origNode",  "cost",
                                       "origNet",   "destNet",   "destZone",  "origZone",
                                       "destPoint", "origPoint", "replyTo"};
  std::size_t offset = 164;
  for (const char* name : kWords) {
    std::printf("%s %u\n", name, MsgWord(file, offset));
    offset += 2;
  }
  std::printf("attribute %s\n", AttributeNames(MsgWord(file, kMsgAttributeOffset)).c_str());
  std::printf("nextReply %u\n", MsgWord(file, 188));

  const std::string text = file.substr(kMsgHeaderSize, nul - kMsgHeaderSize);
  std::size_t start = 0;
  for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
    std::printf("line %s\n", ShownBytes(text.substr(start, cr - start)).c_str());
  }
  if (start < text.size()) std::printf("tail %s\n", ShownBytes(text.substr(start)).c_str());
  return 0;
}
