// FileFindingsForLine and FileFindingsAtEnd.
#include "companion/file_findings.h"

#include <cstring>

namespace {

const char* EndName(LineEnd end) {
  switch (end) {
    case LineEnd::kCr: return "CR";
    case LineEnd::kCrLf: return "CR LF";
    case LineEnd::kLf: return "LF";
    default: return "nothing";
  }
}

// True when key begins with name, not only when the two are equal: FindText gives a position
// counted from 1, so the value behind the key does not disturb the match.
bool IsKey(const ShortText& key, const char* name) { return FindText(MakeText(name), key) == 1; }

void ByteOrderMark(CheckState& state, const ControlLine& line) {
  if (line.number != 1 || line.text.length < 3 || memcmp(line.text.chars, "\xEF\xBB\xBF", 3) != 0) {
    return;
  }
  // SubText counts from 1, so position 4 is the first character behind the three bytes of the
  // mark. A line of the mark alone leaves an empty rest, matches no key and gets the warning
  // below.
  ShortText rest = KeyForm(SubText(line.text, 4, line.text.length - 3));
  for (const char* key : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    if (IsKey(rest, key)) {
      state.Report(1, Severity::kError,
                   std::string("the file begins with a UTF-8 byte-order mark, which hides the "
                               "key ") +
                       key + " of this line: quorin passes over the line; save the file "
                             "without the mark");
      return;
    }
  }
  state.Report(1, Severity::kWarning,
               "the file begins with a UTF-8 byte-order mark: quorin reads its three bytes as "
               "text of this line; save the file without the mark");
}

void LongLine(CheckState& state, const ControlLine& line) {
  if (line.fullLength <= kShortTextMax) return;
  int64_t lost = line.fullLength - kShortTextMax;
  // The last 20 characters that are kept, positions 236 to 255, show where the line is cut. A line
  // of 300 characters reports 45 lost.
  ShortText tail = SubText(line.text, kShortTextMax - 19, 20);
  state.Report(line.number, Severity::kWarning,
               "line of " + std::to_string(line.fullLength) +
                   " characters: quorin reads only its first 255, up to " + Quote(tail) +
                   ", and loses the other " + std::to_string(lost));
}

void LineEnds(CheckState& state, const ControlLine& line) {
  // A line that stopped for another reason, such as the end of the data or a character 26, has no
  // line end to compare and must not become the reference.
  if (line.end != LineEnd::kCr && line.end != LineEnd::kCrLf && line.end != LineEnd::kLf) return;
  if (state.firstEnd == LineEnd::kNone) {
    state.firstEnd = line.end;
    state.firstEndLine = line.number;
    return;
  }
  // Each line is compared with the file's first line end, not with the line before it, and one
  // report serves the whole file however often the ends change.
  if (line.end == state.firstEnd || state.mixedEndsReported) return;
  state.mixedEndsReported = true;
  state.Report(line.number, Severity::kNote,
               std::string("this line ends with ") + EndName(line.end) + ", line " +
                   std::to_string(state.firstEndLine) + " with " + EndName(state.firstEnd) +
                   ": mixed line ends (quorin reads them alike; some editors do not)");
}

}  // namespace

void FileFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& /*reading*/) {
  // FileFindingsAtEnd reads the line count and the last line end from the state, so this has to
  // run for each line, in order, before it.
  state.counts.lines = line.number;
  state.lastEnd = line.end;
  ByteOrderMark(state, line);
  LongLine(state, line);
  LineEnds(state, line);
}

void FileFindingsAtEnd(CheckState& state, TextFile& file) {
  if (PendingFailure != 0 || file.start >= file.end || file.buffer[file.start] != kEndOfData) {
    return;
  }
  // A character 26 as the very last byte is the old end-of-file mark and hides nothing.
  int64_t behind = file.end - file.start - 1;
  while (behind == 0 && FillBuffer(file)) behind = file.end - file.start;
  if (behind == 0) return;
  bool midLine = state.lastEnd == LineEnd::kEndMark;
  int64_t line = midLine ? state.counts.lines : state.counts.lines + 1;
  state.Report(line, Severity::kWarning,
               "a character 26 (Ctrl-Z) ends the data here: quorin never reads what follows "
               "it; remove it");
}
