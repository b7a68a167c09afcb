// quorin-post's setting keys, found by quorin's rule for keys, and the rule for their values.
#include "companion/post_keys.h"

#include <vector>

#include "companion/full_path.h"
#include "companion/setting_keys.h"

namespace {

// The position in this table is the day number kept in PostWhen, 0 for MON to 6 for SUN; ReadWhen
// and PostWhenText both rely on the order.
constexpr const char* kWeekDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
constexpr int kLastMonthDay = 28;  // every month has it

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperWord(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = Upper(c);
  return upper;
}

// The words of a value, split at blanks and control characters as quorin splits a command line.
std::vector<std::string_view> Words(std::string_view v) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && static_cast<unsigned char>(v[i]) <= 32) ++i;
    size_t start = i;
    while (i < v.size() && static_cast<unsigned char>(v[i]) > 32) ++i;
    if (i > start) words.push_back(v.substr(start, i - start));
  }
  return words;
}

bool IsAreaTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kAreaTagMax) return false;
  for (char c : tag) {
    char u = Upper(c);
    bool ok = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_' ||
              u == '-' || u == '!';
    if (!ok) return false;
  }
  return true;
}

// Tries the weekday names first, then a number of one or two digits; that length limit also keeps
// the sum small. "05" is taken as day 5, while "31" is refused because it is past 28. *when
// changes only on success.
bool ReadWhen(std::string_view word, PostWhen* when) {
  std::string upper = UpperWord(word);
  for (int d = 0; d < 7; ++d) {
    if (upper == kWeekDays[d]) {
      *when = {true, d};
      return true;
    }
  }
  if (word.empty() || word.size() > 2) return false;
  int day = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    day = day * 10 + (c - '0');
  }
  if (day < 1 || day > kLastMonthDay) return false;
  *when = {false, day};
  return true;
}

bool HasControlCharacter(std::string_view v) {
  for (char c : v) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

const char* PostPathFault(std::string_view v) {
  if (v.empty()) return "POSTPATH needs the folder the packets are written to";
  if (!IsFullPath(v)) {
    // Static, because the caller gets a bare pointer into this string, which must outlive the
    // call.
    static const std::string notFull =
        std::string("POSTPATH must be a full path, starting with ") + kFullPathStart;
    return notFull.c_str();
  }
  if (HasControlCharacter(v)) return "POSTPATH holds a control character";
  if (v.size() > kPostPathMax) return "POSTPATH is longer than 200 characters";
  return nullptr;
}

const char* OriginFault(std::string_view v) {
  if (v.empty()) return "ORIGIN needs the origin line's text";
  if (HasControlCharacter(v)) return "ORIGIN holds a control character";
  if (v.size() > kOriginMax) return "ORIGIN is longer than the 50 characters of an origin line";
  return nullptr;
}

const char* PostSizeFault(std::string_view v, size_t* size) {
  constexpr const char* kFault = "POSTSIZE must be a number from 1024 to 65536";
  // Five digits are enough for 65536 and keep n at 99999 or less, so the sum cannot overflow.
  // Leading zeros count towards the five: "01024" is taken as 1024.
  if (v.empty() || v.size() > 5) return kFault;
  size_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return kFault;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  if (n < kMinPostSize || n > kMaxPostSize) return kFault;
  *size = n;
  return nullptr;
}

}  // namespace

PostSettingKey FindPostSettingKey(const ShortText& line, ShortText* value) {
  ShortText written = line;
  StripLeadingBlanks(written);
  // Two copies are kept in step: upper is matched against the keys, while written keeps the line's
  // own case for the value.
  ShortText upper = written;
  UpperText(upper);
  for (int k = 0; k < kPostSettingKeyCount; ++k) {
    ShortText key = MakeText(kPostSettingKeys[k]);
    // A key matches whenever the line begins with it, whatever character comes next, so the first
    // hit in table order decides. A line starting with "POSTPATH" would also match "POST" if that
    // were tried earlier.
    if (FindText(key, upper) != 1) continue;
    if (value != nullptr) {
      // The one character after the key goes with it, whether it is a blank or something else:
      // "POST Rules 1 F" loses five characters and leaves "Rules 1 F".
      RemoveText(written, 1, key.length + 1);
      StripLeadingBlanks(written);
      *value = written;
    }
    return static_cast<PostSettingKey>(k);
  }
  return PostSettingKey::kNone;
}

const char* ReadPostLine(std::string_view value, PostLine* line) {
  std::vector<std::string_view> w = Words(value);
  if (w.size() < 3) return "POST needs an area, a day and what to post (F, L list or S list topic)";
  if (!IsAreaTag(w[0])) {
    return "POST's area tag must be one word of 1 to 35 letters, digits, \".\", \"_\", \"-\" "
           "or \"!\"";
  }
  // The parts are gathered in a local and copied out at the end, so a refused value leaves *line
  // as it was.
  PostLine read;
  read.area = UpperWord(w[0]);
  if (!ReadWhen(w[1], &read.when)) {
    return "POST's day must be 1 to 28 (of each month) or MON, TUE, WED, THU, FRI, SAT or SUN";
  }
  std::string command = UpperWord(w[2]);
  // The whole count for each command, area and day included: "RULES 1 F" has 3 words, "RULES MON L
  // FILES" has 4, and S needs 5. Zero marks an unknown command, which is refused before the count
  // is compared.
  size_t words = command == "F" ? 3 : command == "L" ? 4 : command == "S" ? 5 : 0;
  if (words == 0) return "POST posts F, L list or S list topic";
  if (w.size() != words) {
    return command == "F"   ? "POST ... F takes no more words"
           : command == "L" ? "POST ... L takes one list name"
                            : "POST ... S takes a list name and a topic";
  }
  read.what.command = command[0];
  if (words > 3) read.what.list = UpperWord(w[3]);
  if (words > 4) read.what.topic = UpperWord(w[4]);
  *line = read;
  return nullptr;
}

// The day is not part of the key: the same area and request on another day give the same key. No
// part read by ReadPostLine contains a blank, so the joined words stay distinct.
std::string PostLineKey(const PostLine& line) {
  std::string key = line.area + " " + line.what.command;
  if (!line.what.list.empty()) key += " " + line.what.list;
  if (!line.what.topic.empty()) key += " " + line.what.topic;
  return key;
}

std::string PostWhenText(const PostWhen& when) {
  return when.weekly ? kWeekDays[when.day] : std::to_string(when.day);
}

// Only POSTSIZE uses size and only POST uses line; each is written through without a null test
// when its value is taken, and left alone when it is refused.
const char* PostSettingFault(PostSettingKey key, std::string_view value, size_t* size,
                             PostLine* line) {
  std::string_view v = TrimmedCompanionValue(value);
  switch (key) {
    case PostSettingKey::kPostPath: return PostPathFault(v);
    case PostSettingKey::kPostSize: return PostSizeFault(v, size);
    case PostSettingKey::kOrigin: return OriginFault(v);
    case PostSettingKey::kPost: return ReadPostLine(v, line);
    case PostSettingKey::kNone: break;
  }
  return "not a setting of quorin-post";
}
