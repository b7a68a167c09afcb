// The control file as text: what quorin reads of each line and how it counts the lines.
#include "check/file_findings.h"

#include <cstring>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

const char* EndName(LineEnd end) {
  switch (end) {
    case LineEnd::kCr: return "CR";
    case LineEnd::kCrLf: return "CR LF";
    case LineEnd::kLf: return "LF";
    default: return "nothing";
  }
}

bool HasMark(const ShortText& text) {
  return text.length >= kByteOrderMarkLength &&
         memcmp(text.chars, kByteOrderMark, kByteOrderMarkLength) == 0;
}

void ByteOrderMark(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  if (line.number != 1 || state.afterLoneCr || !HasMark(line.text)) return;
  ShortText rest = KeyForm(SubText(line.text, kByteOrderMarkLength + 1,
                                   line.text.length - kByteOrderMarkLength));
  for (const char* key : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    if (FindText(MakeText(key), rest) == 1 && r.region == ControlRegion::kSettings) {
      // What the hidden key costs is said where it shows: the end of the file, if the settings
      // never complete.
      state.Report(1, Severity::kWarning,
                   std::string("the file begins with a UTF-8 byte-order mark, which hides the "
                               "key ") + key + " of this line: quorin passes over the line; "
                   "save the file without the mark");
      return;
    }
  }
  state.Report(1, Severity::kNote,
               "the file begins with a UTF-8 byte-order mark: quorin reads its three bytes as "
               "text of this line; save the file without the mark");
}

// Lines whose text quorin uses: a comment, a blank line or a line the settings reader passes
// over loses nothing that matters when it is cut.
bool TextMatters(const ControlLineReading& r) {
  switch (r.kind) {
    case ControlLineKind::kAddress:
    case ControlLineKind::kMailPath:
    case ControlLineKind::kBasePath:
      return true;
    case ControlLineKind::kHeading:
    case ControlLineKind::kTopic:
      return r.region == ControlRegion::kCatalogue;
    default:
      return false;
  }
}

void LongLine(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  if (line.fullLength <= kShortTextMax || !TextMatters(r)) return;
  int64_t lost = line.fullLength - kShortTextMax;
  ShortText tail = SubText(line.text, kShortTextMax - 19, 20);
  state.Report(line.number, Severity::kWarning,
               "line of " + std::to_string(line.fullLength) +
                   " characters: quorin reads only its first 255, up to " + Quote(tail) +
                   ", and loses the other " + std::to_string(lost));
}

// Text after a lone CR is a line of its own to quorin, on the same line in an editor.
void LoneCr(CheckState& state, const ControlLine& line) {
  if (!state.afterLoneCr) return;
  if (Stripped(line.text).length == 0 && line.end != LineEnd::kCr) {
    // CR CR LF, a file converted twice: quorin reads an empty line, which changes nothing.
    if (state.doubleCrReported) return;
    state.doubleCrReported = true;
    state.Report(line.number, Severity::kNote,
                 "this line ends with CR CR LF: quorin ends a line at the first CR and reads "
                 "an empty line after it, which changes nothing (not repeated for later lines)");
    return;
  }
  state.Report(line.number, Severity::kWarning,
               "a lone CR (character 13) after " + Quote(state.beforeLoneCr) +
                   " ends a line for quorin, though not for an editor: quorin reads " +
                   Quote(line.text) + " as a line of its own");
}

void LineEnds(CheckState& state, const ControlLine& line) {
  if (line.end != LineEnd::kCrLf && line.end != LineEnd::kLf) return;
  if (state.firstEnd == LineEnd::kNone) {
    state.firstEnd = line.end;
    state.firstEndLine = line.number;
    return;
  }
  if (line.end == state.firstEnd || state.mixedEndsReported) return;
  state.mixedEndsReported = true;
  state.Report(line.number, Severity::kNote,
               std::string("this line ends with ") + EndName(line.end) + ", line " +
                   std::to_string(state.firstEndLine) + " with " + EndName(state.firstEnd) +
                   ": mixed line ends (quorin reads them alike; some editors do not)");
}

}  // namespace

void FileFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& reading) {
  state.counts.lines = line.number;
  state.lastEnd = line.end;
  ByteOrderMark(state, line, reading);
  LoneCr(state, line);
  LongLine(state, line, reading);
  LineEnds(state, line);
}

void FileLineDone(CheckState& state, const ControlLine& line) {
  state.afterLoneCr = line.end == LineEnd::kCr;
  if (state.afterLoneCr) {
    state.beforeLoneCr = line.text;
  } else if (line.end == LineEnd::kCrLf || line.end == LineEnd::kLf) {
    ++state.editorLine;
  }
}

void FileFindingsAtEnd(CheckState& state, TextFile& file) {
  // A character 26 as the very last byte is the old end-of-file mark and hides nothing.
  if (!DataAfterEndMark(file)) return;
  bool midLine = state.lastEnd == LineEnd::kEndMark;
  int64_t line = midLine ? state.counts.lines : state.editorLine;
  state.Report(line, Severity::kWarning,
               "a character 26 (Ctrl-Z) ends the data here: quorin never reads what follows "
               "it; remove it");
}
