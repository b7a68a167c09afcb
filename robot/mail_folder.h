// MailFolder: which names in the netmail folder are messages, the order in which they are
// taken (in batches, so that a folder of any size costs the same memory), and the number a
// new message gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The number of a name "<decimal>.msg", the extension in any case; nullopt for other names.
std::optional<uint32_t> MessageNumber(std::string_view name);

struct MessageEntry {
  uint32_t number = 0;
  std::string name;
  bool maybeFile = true;  // false when the folder says it is a folder, a link or a device

  bool operator<(const MessageEntry& o) const {
    return number != o.number ? number < o.number : name < o.name;
  }
};

// Lists a folder: calls each(name, maybeFile) for every name; returns 0 or an error number.
using FolderLister =
    std::function<int(const std::function<void(const char* name, bool maybeFile)>& each)>;

struct BatchResult {
  int error = 0;
  std::vector<MessageEntry> entries;  // in increasing order, at most the batch size
  uint32_t highest = 0;               // the highest message number seen in the folder
  std::string firstName;              // the name of message 1 ("1.msg"), empty when none
};

// The next messages after `after` (all from the start when it is empty) whose numbers are at
// most `ceiling`, in increasing order: one pass over the folder.
BatchResult NextBatch(const FolderLister& list, const std::optional<MessageEntry>& after,
                      uint32_t ceiling, size_t batchSize);

// The first number a new message may take: above every existing number and above the
// high-water mark of the tosser's scan.
uint32_t FirstFreeNumber(uint32_t highest, uint32_t highWaterMark);
