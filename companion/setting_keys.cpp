// The companions' setting keys, found by quorin's rule for keys, and the rule for their values.
#include "companion/setting_keys.h"

#include "companion/full_path.h"

#include <string>

namespace {

// A whole decimal number from low to high.
bool ReadCount(std::string_view text, size_t low, size_t high, size_t* out) {
  // Nine digits at most keep the sum below 1000000000, which fits a size_t of 32 bits, so it
  // cannot overflow. Zeros in front count as digits: "020" is read as 20, but ten digits are
  // refused whatever their value.
  if (text.empty() || text.size() > 9) return false;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

bool HasControlCharacter(std::string_view v) {
  for (char c : v) {
    // A char may be signed, and without the cast each byte from 128 up would be negative and pass
    // for a control character. 127 (DEL) lies above the range and needs its own test.
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

// The busy file is looked for from wherever the companion was started: only a full path names
// the same file every time.
const char* TosserLockFault(std::string_view v) {
  if (v.empty()) return "TOSSERLOCK needs the path of the tosser's busy file";
  if (!IsFullPath(v)) {
    // The caller gets a bare pointer, so the text must outlive this call; static keeps it for the
    // whole run.
    static const std::string notFull =
        std::string("TOSSERLOCK must be a full path, starting with ") + kFullPathStart;
    return notFull.c_str();
  }
  // back() needs a character, which the test for an empty value above has made certain.
  if (EndsFolder(v.back())) {
    return "TOSSERLOCK names a folder, not the tosser's busy file";
  }
  if (HasControlCharacter(v)) return "TOSSERLOCK holds a control character";
  if (v.size() > kTosserLockMax) return "TOSSERLOCK is longer than 255 characters";
  return nullptr;
}

// The magic names' stem is one word that a request name begins with.
const char* FreqNameFault(std::string_view v) {
  constexpr const char* kFault = "FREQNAME must be one word of letters, digits, _ or -";
  if (v.empty() || v.size() > kFreqNameMax) return kFault;
  for (char c : v) {
    bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '-';
    if (!word) return kFault;
  }
  return nullptr;
}

}  // namespace

// Every line of a catalogue passes through here: only the line's start is compared, byte by
// byte, and most lines are told apart by their first letter.
CompanionSettingKey FindCompanionSettingKey(const ShortText& line, ShortText* value) {
  int start = 0;
  while (start < line.length && IsBlank(line.chars[start])) ++start;
  for (int k = 0; k < kCompanionSettingKeyCount; ++k) {
    const char* key = kCompanionSettingKeys[k];
    int at = 0;
    while (key[at] != '\0' && start + at < line.length &&
           ToUpper(line.chars[start + at]) == key[at]) {
      ++at;
    }
    if (key[at] != '\0') continue;
    if (value != nullptr) {
      // What follows the key and the one character after it, without its leading blanks.
      int from = start + at + 1;
      *value = ShortText{};
      if (from < line.length) {
        *value = MakeText(line.chars + from, static_cast<size_t>(line.length - from));
      }
      StripLeadingBlanks(*value);
    }
    return static_cast<CompanionSettingKey>(k);
  }
  return CompanionSettingKey::kNone;
}

std::string_view TrimmedCompanionValue(std::string_view value) {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
  return value;
}


const char* CompanionSettingFault(CompanionSettingKey key, std::string_view value, size_t* count) {
  std::string_view v = TrimmedCompanionValue(value);
  switch (key) {
    case CompanionSettingKey::kRobotName:
      if (v.empty()) return "ROBOTNAME needs a name";
      if (v.size() > kRobotNameMax) return "ROBOTNAME is longer than the 35 characters of a name";
      return nullptr;
    case CompanionSettingKey::kRequestLimit:
      if (!ReadCount(v, 1, kMaxRequestLimit, count)) {
        return "REQUESTLIMIT must be a number from 1 to 1000";
      }
      return nullptr;
    case CompanionSettingKey::kReplySize:
      if (!ReadCount(v, kMinReplySize, kMaxReplySize, count)) {
        return "REPLYSIZE must be a number from 256 to 65536";
      }
      return nullptr;
    case CompanionSettingKey::kCharset:
      if (v.empty()) return "CHARSET needs a value such as CP437 2";
      if (HasControlCharacter(v)) return "CHARSET holds a control character";
      if (v.size() > kRobotCharsetMax) return "CHARSET is longer than 40 characters";
      return nullptr;
    case CompanionSettingKey::kTosserLock: return TosserLockFault(v);
    case CompanionSettingKey::kFreqName: return FreqNameFault(v);
    case CompanionSettingKey::kFreqLimit:
      if (!ReadCount(v, 1, kMaxFreqLimit, count)) return "FREQLIMIT must be a number from 1 to 100";
      return nullptr;
    case CompanionSettingKey::kReplyParts:
      if (!ReadCount(v, 1, kMaxReplyParts, count)) return "REPLYPARTS must be a number from 1 to 50";
      return nullptr;
    case CompanionSettingKey::kRunLimit:
      if (!ReadCount(v, 1, kMaxRunLimit, count)) return "RUNLIMIT must be a number from 1 to 100000";
      return nullptr;
    case CompanionSettingKey::kDayLimit:
      if (!ReadCount(v, 1, kMaxDayLimit, count)) return "DAYLIMIT must be a number from 1 to 10000";
      return nullptr;
    case CompanionSettingKey::kNone: break;
  }
  return "not a setting of the robot";
}
