// quorin-post's own settings lines (POSTPATH, POSTSIZE, ORIGIN, POST), which sit among quorin's
// before the settings are complete, and the rule for their values: one home, shared by
// quorin-post and the checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/short_text.h"

enum class PostSettingKey : int { kNone = -1, kPostPath, kPostSize, kOrigin, kPost };

// In the order of PostSettingKey: a longer key before the one it begins with.
inline constexpr const char* kPostSettingKeys[] = {"POSTPATH", "POSTSIZE", "ORIGIN", "POST"};
inline constexpr int kPostSettingKeyCount =
    static_cast<int>(sizeof kPostSettingKeys / sizeof kPostSettingKeys[0]);

inline constexpr size_t kMinPostSize = 1024;
inline constexpr size_t kMaxPostSize = 65536;
inline constexpr size_t kDefaultPostSize = 16384;
inline constexpr size_t kOriginMax = 50;
inline constexpr size_t kAreaTagMax = 35;
inline constexpr size_t kPostPathMax = 200;  // room for the packets' names after it

// Which of quorin-post's keys a line begins with, by quorin's rule for its keys (as
// FindCompanionSettingKey); value gets what follows the key and the one character after it, without
// leading blanks, in the line's own case.
PostSettingKey FindPostSettingKey(const ShortText& line, ShortText* value);

// When a POST line posts: a day of each month, or a day of each week.
struct PostWhen {
  bool weekly = false;
  int day = 0;  // monthly: 1 to 28; weekly: 0 (MON) to 6 (SUN)
};

// What a POST line posts: quorin's answer to F, L list or S list topic.
struct PostWhat {
  char command = 'F';
  std::string list;   // upper-cased, as quorin matches it
  std::string topic;  // upper-cased
};

struct PostLine {
  std::string area;  // upper-cased
  PostWhen when;
  PostWhat what;
};

// Reads the value of a POST line: "area when what". Returns why it is refused, nullptr when
// taken.
const char* ReadPostLine(std::string_view value, PostLine* line);
// The line's identity in the state and the log: "RULES S GENERAL RULES".
std::string PostLineKey(const PostLine& line);
// The day as the control file writes it: "1" or "MON".
std::string PostWhenText(const PostWhen& when);

// Why quorin-post refuses this value of key, in English, or nullptr when it takes it. size gets
// POSTSIZE's number, line the POST line's parts.
const char* PostSettingFault(PostSettingKey key, std::string_view value, size_t* size,
                             PostLine* line);
