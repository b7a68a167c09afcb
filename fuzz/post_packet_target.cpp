// Fuzz target: quorin-post's writers and its state over any bytes, as quorin's answer, a POST
// line's value and a damaged state file. Properties: the message lines hold no NUL and no ^A at
// a line's start; the parts join to the lines, each within the size; every packed message reads
// back field by field to its text, and the packet ends with its two NULs; the state's text
// reads back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "companion/post_keys.h"
#include "post/echo_message.h"
#include "post/packet.h"
#include "post/post_state.h"

namespace {

void Check(bool ok, const char* what, size_t size) {
  if (!ok) {
    fprintf(stderr, "property failed: %s for input of %zu bytes\n", what, size);
    abort();
  }
}

// The strings of a packed message read back: past its fixed part, three NUL-ended fields,
// then the text up to its NUL; the offset after it, or 0 when it does not read.
size_t ReadPacked(const std::string& bytes, size_t at, std::string* text) {
  size_t p = at + kPackedHeaderSize + 20;
  for (int field = 0; field < 3; ++field) {
    p = bytes.find('\0', p);
    if (p == std::string::npos) return 0;
    ++p;
  }
  size_t end = bytes.find('\0', p);
  if (end == std::string::npos) return 0;
  *text = bytes.substr(p, end - p);
  return end + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t partSize = kMinPostSize / 8 + (size > 0 ? data[0] : 0);
  std::string lines = AnswerAsLines(bytes);
  Check(lines.find('\0') == std::string::npos, "no NUL in the lines", size);
  Check(lines.empty() || lines[0] != '\x01', "no kludge first", size);
  Check(lines.find("\r\x01") == std::string::npos, "no kludge at a line's start", size);
  std::vector<std::string> parts = SplitAtLineEnds(lines, partSize);
  std::string joined;
  for (const std::string& p : parts) {
    Check(!p.empty() && p.size() <= partSize, "a part within the size", size);
    joined += p;
  }
  Check(joined == lines, "the parts join to the lines", size);

  PostLine line;
  PostWhat what;
  if (ReadPostLine(bytes.substr(0, 300), &line) == nullptr) what = line.what;
  EchoFields f{"AREA", "2:5020/2", "2:5020/2@fidonet", "quorin-post 1", "CP437 2", "Origin"};
  PacketAddress own{2, 5020, 2, 0};
  PacketTime when{2027, 1, 3, 20, 7, 37};
  std::vector<PackedMessage> messages;
  for (size_t i = 0; i < parts.size() && i < 8; ++i) {
    messages.push_back({"FAQ", "All", PostSubject(what, bytes, i + 1, parts.size()),
                        EchoText(f, parts[i], static_cast<uint32_t>(i))});
  }
  std::string packet = PacketBytes(own, when, messages);
  size_t at = kPacketHeaderSize;
  for (const PackedMessage& m : messages) {
    std::string text;
    at = ReadPacked(packet, at, &text);
    Check(at != 0 && text == m.text, "a packed message reads back", size);
  }
  Check(packet.size() == at + 2 && packet.substr(at) == std::string(2, '\0'),
        "the packet ends with two NULs", size);

  PostState state = ReadPostState(bytes);
  std::string stateText = PostStateText(state);
  Check(PostStateText(ReadPostState(stateText)) == stateText, "the state reads back", size);
  return 0;
}
