// Fuzz target: the record the robot keeps in its lock file, over any bytes (a torn or damaged
// file). Properties: its text is read back to the same text; the serial line keeps its length;
// a watched reply's line added at the end is read back as the newest; the time checks hold
// for any time read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "robot/mail_folder.h"
#include "robot/robot_record.h"

namespace {

void Check(bool ok, const char* what, size_t size) {
  if (!ok) {
    fprintf(stderr, "property failed: %s for input of %zu bytes\n", what, size);
    abort();
  }
}

constexpr int64_t kNow = 1798156800;  // a fixed "now": the run is the same for the same input
constexpr size_t kSerialLine = 9;     // eight hex digits and the line end

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RobotRecord record = ReadRobotRecord(bytes);
  std::string text = FormatRobotRecord(record, kNow);
  Check(text.size() >= kSerialLine && text[kSerialLine - 1] == '\n',
        "the serial line keeps its length", size);
  RobotRecord again = ReadRobotRecord(text);
  Check(FormatRobotRecord(again, kNow) == text, "a record's text reads back to the same text", size);
  Check(again.serial == record.serial, "the serial reads back", size);

  for (const auto& [origin, when] : record.helpSent) HelpSentRecently(record, origin, kNow);
  for (const WatchedReply& r : record.watched) {
    Check(MessageNumber(r.request).has_value(), "a watched request is a message's name", size);
    KeepWatching(r, kNow);
    WrittenOverInTheRace(r, kNow);
    WrittenOverInTheRace(r, -kNow);
  }
  if (!record.watched.empty()) {
    WatchedReply newest = record.watched.front();
    newest.number ^= 1;
    RobotRecord added = ReadRobotRecord(text + FormatWatchedReply(newest));
    Check(!added.watched.empty() && added.watched.back() == newest,
          "a reply line added at the end is read back as the newest", size);
  }
  return 0;
}
