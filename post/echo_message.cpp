// The echomail posting's text and subject.
#include "post/echo_message.h"

#include <cstdio>

namespace {

// Turns an answer into echomail text in steps that share no state: AnswerAsLines normalises it,
// SplitAtLineEnds cuts the result, and EchoText wraps one part. AnswerFault and PostSubject take
// the answer itself, since FirstLine stops at either CR or LF.
constexpr char kCr = '\r';

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string_view FirstLine(std::string_view answer) {
  size_t end = answer.find_first_of("\r\n");
  return end == std::string_view::npos ? answer : answer.substr(0, end);
}

// The answer to S for a document that does not open: the topic's line, the dashes and
// "* Lost in Space", nothing more.
bool IsLostInSpace(std::string_view answer) {
  // Normalised first, so LF and CR LF answers compare alike. The whole remainder must match, so a
  // document that merely starts with these words is not taken for a missing one.
  std::string lines = AnswerAsLines(answer);
  size_t first = lines.find(kCr);
  if (first == std::string::npos) return false;
  return lines.substr(first + 1) == "--------------------\r* Lost in Space\r";
}

// A subject fit for its field: no control character, cut so that the part number fits.
std::string CleanSubject(std::string_view text, std::string_view suffix) {
  std::string subject;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) subject += c;
  }
  // The text gives way, never the suffix: " (2/3)" takes 6 of the 71 usable bytes and leaves 65.
  size_t room = kSubjectField - 1 - suffix.size();
  if (subject.size() > room) subject.resize(room);
  return subject + std::string(suffix);
}

}  // namespace

std::string AnswerAsLines(std::string_view answer) {
  std::string lines;
  lines.reserve(answer.size());
  bool lineStart = true;
  for (size_t i = 0; i < answer.size(); ++i) {
    char c = answer[i];
    // Dropping this CR lets the LF after it stand for the pair: "a\r\nb" becomes "a\rb\r". A lone
    // CR stays as a line end.
    if (c == '\r' && i + 1 < answer.size() && answer[i + 1] == '\n') continue;
    if (c == '\n') c = kCr;
    if (c == '\0') c = ' ';
    if (c == '\x01' && lineStart) c = '@';
    lines += c;
    // Set from the converted character, so a ^A after an LF is caught too.
    lineStart = c == kCr;
  }
  if (!lines.empty() && lines.back() != kCr) lines += kCr;
  return lines;
}

std::vector<std::string> SplitAtLineEnds(std::string_view lines, size_t size) {
  std::vector<std::string> parts;
  while (!lines.empty()) {
    size_t take = lines.size();
    if (take > size) {
      // Searching from size - 1 counts the CR within the limit: with size 5, "ab\rcdef\r" gives
      // "ab\r" and "cdef\r". The size must be at least 1, or a text without CR would never shrink.
      size_t end = lines.rfind(kCr, size - 1);
      take = end == std::string_view::npos ? size : end + 1;
    }
    parts.emplace_back(lines.substr(0, take));
    lines.remove_prefix(take);
  }
  return parts;
}

const char* AnswerFault(const PostWhat& what, std::string_view answer) {
  if (answer.empty()) return "quorin's answer is empty";
  std::string_view first = FirstLine(answer);
  // Both ends are compared because the requested name stands between them.
  if (what.command != 'F' && StartsWith(first, "FAQ List [") && first.ends_with("] not found")) {
    return "quorin answers that the list is not found";
  }
  if (what.command == 'S' && StartsWith(first, "Topic '") && first.ends_with("' not found!")) {
    return "quorin answers that the topic is not found";
  }
  if (what.command == 'S' && IsLostInSpace(answer)) {
    return "quorin answers \"* Lost in Space\": the document is missing";
  }
  return nullptr;
}

std::string PostSubject(const PostWhat& what, std::string_view answer, size_t part, size_t parts) {
  std::string suffix;
  if (parts > 1) suffix = " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
  if (what.command == 'F') return CleanSubject("Catalogue", suffix);
  return CleanSubject(FirstLine(answer), suffix);
}

std::string EchoText(const EchoFields& f, std::string_view partLines, uint32_t serial) {
  char hex[9];
  // Eight digits and the NUL fill the buffer exactly; serial 26 gives "0000001a".
  snprintf(hex, sizeof hex, "%08x", serial);
  std::string text = "AREA:" + f.area + kCr;
  text += "\x01MSGID: " + f.msgidAddress + " " + hex + kCr;
  text += "\x01PID: " + f.program + kCr;
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x01
  // escape.
  if (!f.charset.empty()) text += "\x01" "CHRS: " + f.charset + kCr;
  text += partLines;
  text += "--- " + f.program + kCr;
  text += " * Origin: " + f.origin + " (" + f.address + ")" + kCr;
  return text;
}
