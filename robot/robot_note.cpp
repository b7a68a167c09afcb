// The lock file's note: its text and its reading.
#include "robot/robot_note.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::string_view kHelpWord = "help ";

// A line counts only if an address that parses and a decimal number follow the word, with nothing
// after the number; otherwise the note stays as it was.
void ReadHelpLine(std::string_view line, RobotNote& note) {
  if (line.substr(0, kHelpWord.size()) != kHelpWord) return;
  line.remove_prefix(kHelpWord.size());
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  std::optional<FtnAddress> origin = ParseFtnAddress(line.substr(0, blank));
  // Copied because strtoll needs a terminating NUL, which a string_view does not promise.
  std::string seconds(line.substr(blank + 1));
  char* end = nullptr;
  long long when = strtoll(seconds.c_str(), &end, 10);
  if (!origin || end == seconds.c_str() || *end != '\0') return;
  // A later line for the same origin replaces the earlier one.
  note.helpSent[*origin] = when;
}

}  // namespace

RobotNote ReadRobotNote(std::string_view text) {
  RobotNote note;
  size_t end = text.find('\n');
  std::string first(text.substr(0, end));
  // Parsing stops at the first character that is no hex digit: "0000002a" gives 42, an empty text
  // 0.
  note.serial = static_cast<uint32_t>(strtoul(first.c_str(), nullptr, 16));
  while (end != std::string_view::npos) {
    size_t start = end + 1;
    end = text.find('\n', start);
    ReadHelpLine(text.substr(start, end == std::string_view::npos ? end : end - start), note);
  }
  return note;
}

std::string FormatRobotNote(const RobotNote& note, int64_t now) {
  char serial[16];
  snprintf(serial, sizeof serial, "%08" PRIx32 "\n", note.serial);
  std::vector<std::pair<int64_t, FtnAddress>> recent;
  for (const auto& [origin, when] : note.helpSent) {
    // An entry exactly 86400 seconds old is dropped; one dated after now gives a negative age and
    // is kept.
    if (now - when < kHelpInterval) recent.emplace_back(when, origin);
  }
  std::sort(recent.begin(), recent.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // Sorted newest first, so the cut drops the oldest.
  if (recent.size() > kMaxHelpOrigins) recent.resize(kMaxHelpOrigins);
  std::string text = serial;
  for (const auto& [when, origin] : recent) {
    text += std::string(kHelpWord) + FormatFtnAddress(origin) + " " + std::to_string(when) + "\n";
  }
  return text;
}

// A time after now does not count as recent, so a clock set back cannot hold the help text off.
bool HelpSentRecently(const RobotNote& note, const FtnAddress& origin, int64_t now) {
  auto found = note.helpSent.find(origin);
  return found != note.helpSent.end() && now - found->second < kHelpInterval &&
         found->second <= now;
}
