// A caller's request list read into what quorin-freq will answer: the names of its own, once
// each and at most the limit, and a count of everything else. The bytes are the caller's and
// may be anything: every line is cut, every name bounded, nothing of them is trusted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "companion/log_line.h"  // Printable: the caller's text as a log line shows it
#include "freq/magic_name.h"

// More than a request list of thousands of names needs; the rest of a longer one is not read.
inline constexpr size_t kMaxRequestListBytes = 1024 * 1024;
// A longer first word is no magic name; it is logged cut to this length.
inline constexpr size_t kMaxNameLength = 128;
// Names not ours are logged one a line up to this many; the rest only in the count.
inline constexpr size_t kMaxLoggedNames = 20;

struct PlannedAnswer {
  std::string name;  // the first word of its line, as the caller wrote it
  MagicName magic;
};

struct RequestPlan {
  std::vector<PlannedAnswer> answers;  // in the order asked, each name once, at most the limit
  std::vector<std::string> notOurs;    // the first names that are not ours, made printable
  size_t notOursCount = 0;
  std::vector<std::string> overLimit;  // the first names of ours beyond the limit, printable
  size_t overLimitCount = 0;
  size_t repeated = 0;                 // names of ours asked again (case aside) in the list
};

// Reads the request list: each line (ended by CR, LF or both, or by the end of the bytes) holds
// a name as its first word, after blanks and tabs; the words after it (a password "!pw", an
// update time "+time" or "-time") are passed over, and so are empty lines. `complete` is false
// when the bytes are only the start of the list: its last, cut line is not read.
RequestPlan PlanRequests(std::string_view bytes, bool complete, std::string_view stem,
                         size_t limit);

