// RobotSettings: the values of the robot's own settings lines.
#include "robot/robot_settings.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole decimal number from low to high; nullopt for anything else.
bool ReadCount(std::string_view text, size_t low, size_t high, size_t* out) {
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

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

}  // namespace

const char* ApplyRobotSetting(std::string_view key, std::string_view value, RobotSettings& s) {
  std::string_view v = Trim(value);
  if (key == "ROBOTNAME") {
    if (v.empty()) return "ROBOTNAME needs a name";
    if (v.size() >= kNameField) return "ROBOTNAME is longer than the 35 characters of a name";
    s.names.emplace_back(v);
    return nullptr;
  }
  if (key == "REQUESTLIMIT") {
    if (!ReadCount(v, 1, kMaxRequestLimit, &s.requestLimit)) {
      return "REQUESTLIMIT must be a number from 1 to 1000";
    }
    return nullptr;
  }
  if (key == "REPLYSIZE") {
    if (!ReadCount(v, kMinReplySize, kMaxReplySize, &s.replySize)) {
      return "REPLYSIZE must be a number from 256 to 65536";
    }
    return nullptr;
  }
  if (key == "CHARSET") {
    if (v.empty()) return "CHARSET needs a value such as CP437 2";
    for (char c : v) {
      if (static_cast<unsigned char>(c) < 32 || c == 127) return "CHARSET holds a control character";
    }
    if (v.size() > 40) return "CHARSET is longer than 40 characters";
    s.charset = std::string(v);
    return nullptr;
  }
  return "not a setting of the robot";
}

std::string MatchingRobotName(const RobotSettings& s, std::string_view name) {
  name = Trim(name);
  for (const std::string& n : s.names) {
    if (SameIgnoringCase(n, name)) return n;
  }
  return std::string();
}
