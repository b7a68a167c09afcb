// MailFolder: message names, their order in bounded batches, and free numbers.
#include "robot/mail_folder.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "core/ascii.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetterCase);
}

}  // namespace

std::optional<uint32_t> MessageNumber(std::string_view name) {
  if (name.size() < 5 || name.size() > kMaxMessageName) return std::nullopt;
  if (!SameIgnoringCase(name.substr(name.size() - 4), ".msg")) return std::nullopt;
  std::string_view digits = name.substr(0, name.size() - 4);
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > kMaxMessageNumber) return std::nullopt;
  return static_cast<uint32_t>(value);
}

BatchResult NextBatch(const FolderLister& list, const std::optional<MessageEntry>& after,
                      uint32_t ceiling, size_t batchSize, const MessageFilter& keep) {
  BatchResult result;
  // The batchSize smallest entries above `after`, the largest of them on top.
  std::priority_queue<MessageEntry> kept;
  result.error = list([&](const char* name, bool maybeFile) {
    std::optional<uint32_t> number = MessageNumber(name);
    if (!number) return;
    ++result.messages;
    result.highest = std::max(result.highest, *number);
    // crashmail writes "1.msg"; another spelling serves when that one is missing.
    if (*number == 1 && (result.firstName.empty() ||
                         (result.firstName != "1.msg" && (result.firstName > name ||
                                                          std::string_view(name) == "1.msg")))) {
      result.firstName = name;
    }
    if (*number > ceiling) return;
    MessageEntry entry;
    entry.number = *number;
    memcpy(entry.name, name, strlen(name) + 1);  // MessageNumber took only short names
    entry.maybeFile = maybeFile;
    if (after && !(*after < entry)) return;
    // One that could not enter a full batch waits for a later pass.
    bool full = kept.size() >= batchSize;
    if (full && !(entry < kept.top())) return;
    if (!keep(entry)) return;
    if (full) kept.pop();
    kept.push(entry);
  });
  result.more = kept.size() == batchSize;
  result.entries.resize(kept.size());
  for (size_t i = kept.size(); i > 0; --i) {
    result.entries[i - 1] = kept.top();
    kept.pop();
  }
  return result;
}

uint32_t FirstFreeNumber(uint32_t highest, uint32_t highWaterMark) {
  // 1.msg is the tosser's place for its mark, which it never exports.
  return std::max({highest, highWaterMark, uint32_t{1}}) + 1;
}

bool IsRobotTempName(std::string_view name) {
  std::string_view ext(kTempExtension);
  if (name.size() < ext.size() || !SameIgnoringCase(name.substr(name.size() - ext.size()), ext)) {
    return false;
  }
  std::string_view stem(kTempStem);
  if (name.size() != kMaxTempName || !SameIgnoringCase(name.substr(0, stem.size()), stem)) {
    return false;
  }
  std::string_view digits = name.substr(stem.size(), kMaxTempName - stem.size() - ext.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}
