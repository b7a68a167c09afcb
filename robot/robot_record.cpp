// The lock file's record: its text and its reading.
#include "robot/robot_record.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "robot/mail_folder.h"

namespace {

// The blank belongs to the word, so that a longer word with the same beginning does not match.
// Reading and writing share these constants, so a change here makes the lines of existing lock
// files unreadable.
constexpr std::string_view kHelpWord = "help ";
constexpr std::string_view kReplyWord = "reply ";
constexpr std::string_view kAnsweredWord = "answered ";
constexpr std::string_view kFailedWord = "failed ";
constexpr std::string_view kShortWord = "short ";
// A failure not seen again for this long is forgotten.
constexpr int64_t kFailureMemory = 7 * 24 * 60 * 60;
// FNV-1a, 64 bits.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;
constexpr int kDecimal = 10;
// The latest time a record keeps (the end of the year 9999): times past it, or before the epoch,
// are a damaged line, and far-off ones would overflow the checks of how old an entry is.
constexpr int64_t kLatestTime = 253402300799;

bool IsRecordTime(long long seconds) { return seconds >= 0 && seconds <= kLatestTime; }
constexpr int kHex = 16;

// Reads "help 2:5020/1 1799999999". A second line for the same origin replaces the time of the
// first.
void ReadHelpLine(std::string_view line, RobotRecord& record) {
  line.remove_prefix(kHelpWord.size());
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  std::optional<FtnAddress> origin = ParseFtnAddress(line.substr(0, blank));
  std::string seconds(line.substr(blank + 1));
  char* end = nullptr;
  long long when = strtoll(seconds.c_str(), &end, kDecimal);
  // An empty number leaves end at its start, and a tail such as "12ab" leaves it on the "a".
  // Overflow needs no errno here: strtoll then gives its largest or smallest value, and both lie
  // outside the record's times.
  if (!origin || end == seconds.c_str() || *end != '\0' || !IsRecordTime(when)) return;
  record.helpSent[*origin] = when;
}

// The next blank-separated word of a line as a number in base `base`; false when it is none.
template <typename Number>
bool NextNumber(std::string_view& line, int base, Number* value) {
  // The word is taken off the line even when it turns out to be no number. After the last word the
  // line is empty, which callers test to refuse extra fields.
  size_t blank = line.find(' ');
  std::string word(line.substr(0, blank));
  line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  // strtoull accepts a sign and would turn "-1" into the largest value.
  if (word.empty() || word[0] == '-' || word[0] == '+') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would fail a
  // good number.
  errno = 0;
  unsigned long long read = strtoull(word.c_str(), &end, base);
  if (*end != '\0' || errno != 0) return false;
  *value = static_cast<Number>(read);
  // Refuses what does not fit the field's type: 4294967296 read into 32 bits becomes 0, which
  // differs from what was read.
  return static_cast<unsigned long long>(*value) == read;
}

// Takes the fields in the order FormatWatchedReply writes them. The reply is built aside and added
// only when the whole line has been read, so a damaged line leaves the record as it was.
void ReadReplyLine(std::string_view line, RobotRecord& record) {
  line.remove_prefix(kReplyWord.size());
  WatchedReply r;
  uint64_t named = 0;
  if (!NextNumber(line, kDecimal, &r.number) || !NextNumber(line, kDecimal, &r.device) ||
      !NextNumber(line, kDecimal, &r.inode) || !NextNumber(line, kDecimal, &r.size) ||
      !NextNumber(line, kHex, &r.digest) || !NextNumber(line, kDecimal, &named)) {
    return;
  }
  // The request's name is text, so it is cut out by hand. It must not be empty, and a blank must
  // follow it, as two more numbers do.
  size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return;
  r.request = std::string(line.substr(0, blank));
  line.remove_prefix(blank + 1);
  // The request is a message of the folder, never a path.
  if (!MessageNumber(r.request) || named > static_cast<uint64_t>(kLatestTime)) return;
  if (!NextNumber(line, kDecimal, &r.requestDevice) ||
      !NextNumber(line, kDecimal, &r.requestInode) || !line.empty()) {
    return;
  }
  r.named = static_cast<int64_t>(named);
  WatchReply(record, std::move(r));
}

// The fields stand in the order LaterLines writes them: origin, time, replies, the digest in
// hexadecimal, device and inode.
void ReadAnsweredLine(std::string_view line, RobotRecord& record) {
  line.remove_prefix(kAnsweredWord.size());
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  std::optional<FtnAddress> origin = ParseFtnAddress(line.substr(0, blank));
  line.remove_prefix(blank + 1);
  AnsweredRequest a;
  uint64_t when = 0;
  if (!origin || !NextNumber(line, kDecimal, &when) || !NextNumber(line, kDecimal, &a.replies) ||
      !NextNumber(line, kHex, &a.asked) || !NextNumber(line, kDecimal, &a.device) ||
      !NextNumber(line, kDecimal, &a.inode) || !line.empty() ||
      when > static_cast<uint64_t>(kLatestTime)) {
    return;
  }
  a.origin = *origin;
  a.when = static_cast<int64_t>(when);
  RecordAnswer(record, a);
}

void ReadFailedLine(std::string_view line, RobotRecord& record) {
  line.remove_prefix(kFailedWord.size());
  FailedRequest f;
  uint64_t when = 0;
  if (!NextNumber(line, kDecimal, &f.device) || !NextNumber(line, kDecimal, &f.inode) ||
      !NextNumber(line, kHex, &f.why) || !NextNumber(line, kDecimal, &f.runs) ||
      !NextNumber(line, kDecimal, &when) || !line.empty() ||
      when > static_cast<uint64_t>(kLatestTime)) {
    return;
  }
  f.when = static_cast<int64_t>(when);
  // A later line for the same file replaces the earlier one, so the list holds one entry per
  // device and inode, as FailureOf expects.
  ForgetFailure(record, f.device, f.inode);
  record.failed.push_back(f);
  while (record.failed.size() > kMaxFailedRequests) record.failed.pop_front();
}

// No word is the beginning of another, so at most one branch takes the line. A line with an
// unknown word is passed over.
void ReadLine(std::string_view line, RobotRecord& record) {
  if (line.substr(0, kHelpWord.size()) == kHelpWord) ReadHelpLine(line, record);
  if (line.substr(0, kReplyWord.size()) == kReplyWord) ReadReplyLine(line, record);
  if (line.substr(0, kAnsweredWord.size()) == kAnsweredWord) ReadAnsweredLine(line, record);
  if (line.substr(0, kFailedWord.size()) == kFailedWord) ReadFailedLine(line, record);
  if (line.substr(0, kShortWord.size()) == kShortWord) {
    // The set has no order of age, so once it is full further names are left out, where the queues
    // drop their oldest entry instead.
    std::string name(line.substr(kShortWord.size()));
    // A message of the folder, never a path.
    if (MessageNumber(name) && record.shortFiles.size() < kMaxShortFiles) {
      record.shortFiles.insert(name);
    }
  }
}

// kHex serves here as the number of digits: 16 of them hold 64 bits, and one more byte ends the
// string.
std::string Hex16(uint64_t value) {
  char text[kHex + 1];
  snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Old entries are left out of the text only; the record itself keeps them. An entry dated after
// now has a negative age and is written.
std::string LaterLines(const RobotRecord& record, int64_t now) {
  std::string text;
  for (const AnsweredRequest& a : record.answered) {
    if (now - a.when >= kHelpInterval) continue;
    text += std::string(kAnsweredWord) + FormatFtnAddress(a.origin) + " " +
            std::to_string(a.when) + " " + std::to_string(a.replies) + " " + Hex16(a.asked) +
            " " + std::to_string(a.device) + " " + std::to_string(a.inode) + "\n";
  }
  for (const FailedRequest& f : record.failed) {
    if (now - f.when >= kFailureMemory) continue;
    text += std::string(kFailedWord) + std::to_string(f.device) + " " + std::to_string(f.inode) +
            " " + Hex16(f.why) + " " + std::to_string(f.runs) + " " + std::to_string(f.when) +
            "\n";
  }
  for (const std::string& name : record.shortFiles) text += std::string(kShortWord) + name + "\n";
  return text;
}

}  // namespace

RobotRecord ReadRobotRecord(std::string_view text) {
  RobotRecord record;
  size_t end = text.find('\n');
  // Without a line end, end is npos: the whole text is the first line and the loop below does not
  // run.
  std::string first(text.substr(0, end));
  record.serial = static_cast<uint32_t>(strtoul(first.c_str(), nullptr, kHex));
  while (end != std::string_view::npos) {
    size_t start = end + 1;
    end = text.find('\n', start);
    // A line without its line end was torn by a crash.
    if (end != std::string_view::npos) ReadLine(text.substr(start, end - start), record);
  }
  return record;
}

// Any change to the order or base of these fields must be made in ReadReplyLine too.
std::string FormatWatchedReply(const WatchedReply& r) {
  char digest[kHex + 1];
  snprintf(digest, sizeof digest, "%016" PRIx64, r.digest);
  return std::string(kReplyWord) + std::to_string(r.number) + " " + std::to_string(r.device) +
         " " + std::to_string(r.inode) + " " + std::to_string(r.size) + " " + digest + " " +
         std::to_string(r.named) + " " + r.request + " " + std::to_string(r.requestDevice) + " " +
         std::to_string(r.requestInode) + "\n";
}

std::string FormatRobotRecord(const RobotRecord& record, int64_t now) {
  char serial[16];
  snprintf(serial, sizeof serial, "%08" PRIx32 "\n", record.serial);
  // The time comes first in the pair for the sort: newest first, so that the resize below cuts off
  // the oldest.
  std::vector<std::pair<int64_t, FtnAddress>> recent;
  for (const auto& [origin, when] : record.helpSent) {
    if (now - when < kHelpInterval) recent.emplace_back(when, origin);
  }
  std::sort(recent.begin(), recent.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  if (recent.size() > kMaxHelpOrigins) recent.resize(kMaxHelpOrigins);
  std::string text = serial;
  for (const auto& [when, origin] : recent) {
    text += std::string(kHelpWord) + FormatFtnAddress(origin) + " " + std::to_string(when) + "\n";
  }
  // The oldest replies stand at the front: 4100 watched give a skip of 4. The rest are written
  // oldest first, so reading them back restores the order that WatchReply relies on.
  size_t skip = record.watched.size() > kMaxWatchedReplies
                    ? record.watched.size() - kMaxWatchedReplies
                    : 0;
  for (size_t i = skip; i < record.watched.size(); ++i) text += FormatWatchedReply(record.watched[i]);
  return text + LaterLines(record, now);
}

uint64_t RequestDigest(std::string_view text) {
  uint64_t digest = kDigestStart;
  // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and the
  // digest would differ between platforms. The product wraps at 64 bits, as FNV-1a wants.
  for (char c : text) digest = (digest ^ static_cast<unsigned char>(c)) * kDigestPrime;
  return digest;
}

void RecordAnswer(RobotRecord& record, const AnsweredRequest& answer) {
  record.answered.push_back(answer);
  while (record.answered.size() > kMaxAnsweredRequests) record.answered.pop_front();
}

// The pointer leads into record.failed, so it must not be used after that list changes. It is null
// when the file has no failure noted.
const FailedRequest* FailureOf(const RobotRecord& record, uint64_t device, uint64_t inode) {
  for (const FailedRequest& f : record.failed) {
    if (f.device == device && f.inode == inode) return &f;
  }
  return nullptr;
}

void ForgetFailure(RobotRecord& record, uint64_t device, uint64_t inode) {
  std::erase_if(record.failed,
                [&](const FailedRequest& f) { return f.device == device && f.inode == inode; });
}

uint32_t RecordFailure(RobotRecord& record, uint64_t device, uint64_t inode, uint64_t why, int64_t now) {
  const FailedRequest* before = FailureOf(record, device, inode);
  // Counted before ForgetFailure, which erases the entry that before points to. Two runs noted for
  // the same reason give 3; another reason gives 1.
  uint32_t runs = before != nullptr && before->why == why ? before->runs + 1 : 1;
  ForgetFailure(record, device, inode);
  // Added at the back as the newest, so the limit drops the requests whose last failure was noted
  // longest ago.
  record.failed.push_back(FailedRequest{device, inode, why, runs, now});
  while (record.failed.size() > kMaxFailedRequests) record.failed.pop_front();
  return runs;
}

void WatchReply(RobotRecord& record, WatchedReply reply) {
  record.watched.push_back(std::move(reply));
  while (record.watched.size() > kMaxWatchedReplies) record.watched.pop_front();
}

bool HelpSentRecently(const RobotRecord& record, const FtnAddress& origin, int64_t now) {
  auto found = record.helpSent.find(origin);
  // A time ahead of now gives a negative difference, which would pass the first test; the second
  // keeps it from silencing the help text.
  return found != record.helpSent.end() && now - found->second < kHelpInterval &&
         found->second <= now;
}

uint64_t ReplyDigest(std::string_view bytes) {
  uint64_t digest = kDigestStart;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Leaves out the two bytes of the attribute word by their place; the other bytes go through
    // the same steps as in RequestDigest.
    if (i == kAttributeOffset || i == kAttributeOffset + 1) continue;
    digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
  }
  return digest;
}

bool IsTheWatchedReply(const WatchedReply& reply, uint64_t device, uint64_t inode,
                       std::string_view bytes) {
  // The digest comes last, so the bytes are gone through only when the file and its size already
  // match.
  return device == reply.device && inode == reply.inode && bytes.size() == reply.size &&
         ReplyDigest(bytes) == reply.digest;
}

bool KeepWatching(const WatchedReply& reply, int64_t now) {
  // A clock set back keeps it too.
  return now - reply.named < kReplyWatchSeconds || reply.named > now;
}

// For a reply named at 1000, a file written at 1119 counts as written over it and one written at
// 1120 as new mail. A time before the naming gives a negative difference and counts as written
// over too.
bool WrittenOverInTheRace(const WatchedReply& reply, int64_t modified) {
  return modified - reply.named < kReplyWatchSeconds;
}
