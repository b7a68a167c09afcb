// RequestLine: which lines of a message are requests, and how each becomes quorin's words.
#include "robot/request_line.h"

#include <algorithm>
#include <optional>

#include "core/ascii.h"
#include "robot/stored_message.h"

namespace {

// Words are runs of characters with codes 33 to 255 (no blank), as quorin splits its command
// line.
// At most this many words of one line are kept: quorin reads no more than six.
constexpr size_t kMaxWords = 8;

std::string_view DropLeadingBlanks(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size() && words.size() < kMaxWords) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, std::min(i - start, kMaxRequestWord)));
  }
  return words;
}

std::string Upper(std::string_view word) {
  std::string text(word);
  for (char& c : text) c = ToUpper(c);
  return text;
}

std::optional<RequestKind> KindOf(std::string_view firstWord) {
  std::string word = Upper(firstWord);
  if (word == "F") return RequestKind::kCatalogue;
  if (word == "L") return RequestKind::kTopics;
  if (word == "S") return RequestKind::kDocument;
  if (word == "HELP") return RequestKind::kHelp;
  return std::nullopt;
}

// The first word of a line without reading the rest of it: a line of 10 MiB costs nothing
// unless it is a request.
std::string_view FirstWord(std::string_view line) {
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(0, end);
}

bool IsTearLine(std::string_view line) {
  return line == "---" || line.substr(0, 4) == "--- ";
}

bool IsOriginLine(std::string_view line) { return line.substr(0, 9) == "* Origin:"; }

// Adds the line to the list when it is a request, or counts it when the list is full.
void Consider(std::string_view raw, size_t limit, RequestList& list) {
  std::string_view line = DropLeadingBlanks(raw);
  std::string_view first = FirstWord(line);
  if (first.size() > 4) return;
  std::optional<RequestKind> kind = KindOf(first);
  if (!kind) return;
  if (list.requests.size() >= limit) {
    ++list.notAnswered;
    return;
  }
  RequestLine request;
  request.kind = *kind;
  request.line = std::string(line);
  request.words = Words(line);
  list.requests.push_back(std::move(request));
}

}  // namespace

RequestList ReadRequestLines(std::string_view subject, std::string_view text, size_t limit) {
  RequestList list;
  Consider(subject, limit, list);
  for (std::string_view raw : TextLines(text)) {
    if (!raw.empty() && raw[0] == '\x01') continue;
    std::string_view line = DropLeadingBlanks(raw);
    if (line.substr(0, 8) == "SEEN-BY:") continue;
    if (IsTearLine(line) || IsOriginLine(line)) break;
    Consider(line, limit, list);
  }
  return list;
}

std::string AnsweredLine(const RequestLine& request) {
  // Past the words handed on, the rest of the line is shown as written (blanks for controls).
  std::string shown;
  std::string_view line = request.line;
  size_t i = 0;
  while (i < line.size()) {
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    shown.append(line.substr(start, std::min(i - start, kMaxRequestWord)));
    while (i < line.size() && IsBlank(line[i])) {
      shown += ' ';
      ++i;
    }
  }
  return shown;
}

std::vector<std::string> QuorinArguments(const RequestLine& request, const std::string& dest) {
  const std::vector<std::string>& w = request.words;
  switch (request.kind) {
    case RequestKind::kCatalogue:
    case RequestKind::kHelp:
      return {"F", dest};
    case RequestKind::kTopics:
    case RequestKind::kDocument:
      break;
  }
  std::vector<std::string> args = {request.kind == RequestKind::kTopics ? "L" : "S", dest};
  if (w.size() >= 2 && w[1][0] == '-') {
    args.insert(args.end(), w.begin() + 1, w.end());
    return args;
  }
  if (w.size() >= 2) {
    args.push_back("-S");
    args.push_back(w[1]);
  }
  if (request.kind == RequestKind::kDocument && w.size() >= 3) {
    args.push_back("-C");
    args.push_back(w[2]);
  }
  return args;
}
