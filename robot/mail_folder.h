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

// The longest message name: ten digits and ".msg".
inline constexpr size_t kMaxMessageName = 14;
// The highest number a message may have: one below the last, which leaves room for one more.
inline constexpr uint32_t kMaxMessageNumber = UINT32_MAX - 1;

// The robot's temporary names in the folder: "qr", six digits, ".tmp", which FAT keeps as they
// are (but for the case of the letters).
inline constexpr const char* kTempStem = "qr";
inline constexpr const char* kTempExtension = ".tmp";
inline constexpr size_t kMaxTempName = 12;
// Whether a name is one of the robot's temporary names, in any case.
bool IsRobotTempName(std::string_view name);

// One message of a batch, small and flat so that a batch of many costs little memory.
struct MessageEntry {
  uint32_t number = 0;
  char name[kMaxMessageName + 1] = {};  // NUL-terminated
  bool maybeFile = true;  // false when the folder says it is a folder, a link or a device

  std::string_view Name() const { return name; }
  bool operator<(const MessageEntry& o) const {
    return number != o.number ? number < o.number : Name() < o.Name();
  }
};

// Lists a folder: calls each(name, maybeFile) for every name; returns 0 or an error number.
using FolderLister =
    std::function<int(const std::function<void(const char* name, bool maybeFile)>& each)>;

struct BatchResult {
  int error = 0;
  std::vector<MessageEntry> entries;  // in increasing order, at most the batch size
  bool more = false;                  // the batch is full: more may follow it
  uint32_t highest = 0;               // the highest message number seen in the folder
  size_t messages = 0;                // how many message names the folder holds
  std::string firstName;              // the name of message 1 ("1.msg"), empty when none
};

// Whether a message is worth keeping for the batch (a request); called once per message of the
// pass that could still enter the batch, so that only those that pass it are held in memory.
using MessageFilter = std::function<bool(const MessageEntry& entry)>;

// The next messages after `after` (all from the start when it is empty) whose numbers are at
// most `ceiling` and that `keep` accepts, in increasing order: one pass over the folder.
BatchResult NextBatch(const FolderLister& list, const std::optional<MessageEntry>& after,
                      uint32_t ceiling, size_t batchSize, const MessageFilter& keep);

// The first number a new message may take: above every existing number and above the
// high-water mark of the tosser's scan, and never 1.
uint32_t FirstFreeNumber(uint32_t highest, uint32_t highWaterMark);
