// RequestLine: the requests of a netmail message, read from its subject and text lines, and
// the words each one hands to quorin.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class RequestKind { kCatalogue, kTopics, kDocument, kHelp };

struct RequestLine {
  RequestKind kind = RequestKind::kHelp;
  std::string line;                // as read, leading blanks dropped
  std::vector<std::string> words;  // the line's words, each cut to kMaxRequestWord
};

// A word keeps this many characters, as quorin keeps of an argument: a longer one could not
// even be handed to it on some systems.
inline constexpr size_t kMaxRequestWord = 255;

// The line as it was answered, for the reply's quote: each control character shown as the
// blank that ends a word, and words as cut.
std::string AnsweredLine(const RequestLine& request);

struct RequestList {
  std::vector<RequestLine> requests;  // at most the limit
  size_t notAnswered = 0;             // request lines beyond the limit
};

// The request lines of the subject and then of each text line, in order. Kludges, SEEN-BY
// lines and everything from a tear line or an origin line on are passed over; a line counts
// when its first word is F, L, S or HELP in any case.
RequestList ReadRequestLines(std::string_view subject, std::string_view text, size_t limit);

// The arguments of quorin after the program name for one request that appends to `dest`.
// L list and S list topic become quorin's options; a request written with the options
// themselves (S -S list -C topic) keeps its words. Help has no quorin arguments of its own:
// it is answered with the catalogue (F).
std::vector<std::string> QuorinArguments(const RequestLine& request, const std::string& dest);
