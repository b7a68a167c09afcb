// The state file's text: a first line naming it, the serial, then one line per posting and one
// per pending posting, fields split by tabs (no field holds one: a key is words of a POST line).
#include "post/post_state.h"

#include <cstdio>

namespace {

constexpr const char* kFirstLine = "quorin-post state 1";
constexpr size_t kHexDigits = 8;

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool IsHex(std::string_view text) {
  if (text.size() != kHexDigits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool NameWith(std::string_view name, std::string_view extension) {
  return name.size() == kHexDigits + extension.size() && IsHex(name.substr(0, kHexDigits)) &&
         name.substr(kHexDigits) == extension;
}

bool IsKey(std::string_view key) {
  if (key.empty() || key.size() > 255) return false;
  for (char c : key) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  }
  return true;
}

PostRecord& RecordFor(PostState& state, std::string_view key) {
  if (PostRecord* found = FindRecord(state, std::string(key))) return *found;
  state.records.push_back(PostRecord{});
  state.records.back().key = std::string(key);
  return state.records.back();
}

void ReadLine(PostState& state, std::string_view line) {
  std::vector<std::string_view> f = Fields(line);
  PostDate date;
  if (f.size() == 2 && f[0] == "serial" && IsHex(f[1])) {
    uint32_t serial = 0;
    for (char c : f[1]) {
      serial = serial * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    state.serial = serial;
  } else if (f.size() == 4 && f[0] == "posted" && ReadDate(f[1], &date) &&
             IsPacketName(f[2]) && IsKey(f[3])) {
    PostRecord& r = RecordFor(state, f[3]);
    r.posted = date;
    r.packet = std::string(f[2]);
  } else if (f.size() == 5 && f[0] == "pending" && ReadDate(f[1], &date) &&
             IsTemporaryName(f[2]) && IsPacketName(f[3]) && IsKey(f[4])) {
    PostRecord& r = RecordFor(state, f[4]);
    r.pending = true;
    r.pendingDate = date;
    r.temporary = std::string(f[2]);
    r.pendingPacket = std::string(f[3]);
  }
}

}  // namespace

std::string PacketName(uint32_t number) {
  char name[16];
  snprintf(name, sizeof name, "%08x.pkt", number);
  return name;
}

std::string TemporaryName(uint32_t number) {
  char name[16];
  snprintf(name, sizeof name, "%08x.tmp", number);
  return name;
}

bool IsPacketName(std::string_view name) { return NameWith(name, ".pkt"); }
bool IsTemporaryName(std::string_view name) { return NameWith(name, ".tmp"); }

PostRecord* FindRecord(PostState& state, const std::string& key) {
  for (PostRecord& r : state.records) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

const PostRecord* FindRecord(const PostState& state, const std::string& key) {
  return FindRecord(const_cast<PostState&>(state), key);
}

std::string PostStateText(const PostState& state) {
  char serial[16];
  snprintf(serial, sizeof serial, "%08x", state.serial);
  std::string text = std::string(kFirstLine) + "\nserial\t" + serial + "\n";
  for (const PostRecord& r : state.records) {
    if (!r.posted.none()) {
      text += "posted\t" + DateText(r.posted) + "\t" + r.packet + "\t" + r.key + "\n";
    }
    if (r.pending) {
      text += "pending\t" + DateText(r.pendingDate) + "\t" + r.temporary + "\t" +
              r.pendingPacket + "\t" + r.key + "\n";
    }
  }
  return text;
}

PostState ReadPostState(std::string_view text) {
  PostState state;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      if (line == kFirstLine) continue;
    }
    ReadLine(state, line);
  }
  return state;
}
