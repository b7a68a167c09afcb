// Reading binkd's session file.
#include "freq/srif.h"

#include "core/ascii.h"

namespace {

// Turns the bytes of a session file into an SrifReading. ReadSrif first refuses input that is too
// big or holds a NUL, then cuts the rest into lines and splits each at its first blank into a key
// and a value. TakeLine looks the key up through KeyOf and stores the value in the Srif; the first
// line it refuses ends the reading with the error set. A required path that is missing can only be
// noticed after the last line.
enum class SrifKey { kSysop, kAka, kRequestList, kResponseList, kRemoteStatus, kSystemStatus,
                     kCallerId, kOther };

struct KeyName {
  const char* name;
  SrifKey key;
};

constexpr KeyName kKeys[] = {
    {"SYSOP", SrifKey::kSysop},
    {"AKA", SrifKey::kAka},
    {"REQUESTLIST", SrifKey::kRequestList},
    {"RESPONSELIST", SrifKey::kResponseList},
    {"REMOTESTATUS", SrifKey::kRemoteStatus},
    {"SYSTEMSTATUS", SrifKey::kSystemStatus},
    {"CALLERID", SrifKey::kCallerId},
};

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameLetterCase(a[i], b[i])) return false;
  }
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's bytes. TakeLine copies what it stores, so a finished
// SrifReading does not depend on them.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

SrifKey KeyOf(std::string_view word) {
  for (const KeyName& k : kKeys) {
    if (SameWord(word, k.name)) return k.key;
  }
  return SrifKey::kOther;
}

// A path key given once, and not empty.
bool TakePath(std::string_view value, const char* key, std::string* out, std::string* error) {
  // A filled out marks the key as seen. That is enough, because an empty value is refused below.
  if (!out->empty()) {
    *error = std::string("the session file gives ") + key + " twice";
    return false;
  }
  if (value.empty()) {
    *error = std::string("the session file's ") + key + " line has no path";
    return false;
  }
  *out = std::string(value);
  return true;
}

bool TakeLine(std::string_view key, std::string_view value, SrifReading& r) {
  Srif& s = r.srif;
  switch (KeyOf(key)) {
    case SrifKey::kSysop: if (s.sysop.empty()) s.sysop = value; break;
    case SrifKey::kAka: if (!value.empty()) s.akas.emplace_back(value); break;
    case SrifKey::kRequestList:
      return TakePath(value, "RequestList", &s.requestList, &r.error);
    case SrifKey::kResponseList:
      return TakePath(value, "ResponseList", &s.responseList, &r.error);
    // The last RemoteStatus or SystemStatus line counts, unlike Sysop and CallerID, which keep
    // their first non-empty value.
    case SrifKey::kRemoteStatus: s.protectedSession = SameWord(value, "PROTECTED"); break;
    case SrifKey::kSystemStatus: s.listed = SameWord(value, "LISTED"); break;
    case SrifKey::kCallerId: if (s.callerId.empty()) s.callerId = value; break;
    case SrifKey::kOther: break;
  }
  return true;
}

}  // namespace

SrifReading ReadSrif(std::string_view bytes) {
  SrifReading r;
  if (bytes.size() > kMaxSrifBytes) {
    r.error = "the session file is larger than any binkd writes";
    return r;
  }
  if (bytes.find('\0') != std::string_view::npos) {
    r.error = "the session file holds a NUL byte";
    return r;
  }
  while (!bytes.empty()) {
    size_t end = bytes.find_first_of("\r\n");
    std::string_view line = Trimmed(bytes.substr(0, end));
    // Without a line end, end is npos and end + 1 would wrap to 0, so the loop would never finish.
    // CR LF counts as two ends, and the empty line between them is skipped below.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    size_t keyEnd = 0;
    while (keyEnd < line.size() && !IsSpace(line[keyEnd])) ++keyEnd;
    if (keyEnd == 0) continue;
    if (!TakeLine(line.substr(0, keyEnd), Trimmed(line.substr(keyEnd)), r)) return r;
  }
  if (r.srif.requestList.empty()) {
    r.error = "the session file names no RequestList";
  } else if (r.srif.responseList.empty()) {
    r.error = "the session file names no ResponseList";
  }
  return r;
}

std::string CallerName(const Srif& srif) {
  if (!srif.akas.empty()) return srif.akas.front();
  if (!srif.callerId.empty()) return srif.callerId;
  return "an unnamed caller";
}
