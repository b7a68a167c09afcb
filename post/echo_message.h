// The text of an echomail posting: quorin's answer made into message lines, split at line ends
// into parts of a bounded size, each part's text with AREA, its kludges, the tear line and the
// origin line, and its subject. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "companion/post_keys.h"

inline constexpr size_t kMaxPostParts = 50;
inline constexpr size_t kSubjectField = 72;  // with its NUL
inline constexpr size_t kNameField = 36;     // with its NUL

// quorin's answer as message lines: CR LF (or LF) ends a line with CR; a NUL becomes a blank
// and a ^A that starts a line "@", so the answer can neither end the text nor pose as a kludge.
std::string AnswerAsLines(std::string_view answer);

// The message lines cut into parts of at most size bytes, at line ends where it can (a longer
// line is cut). Empty when the text is empty.
std::vector<std::string> SplitAtLineEnds(std::string_view lines, size_t size);

// What was wrong with quorin's answer for what, so that it is no posting: "not found", empty,
// a missing document; nullptr when it may be posted.
const char* AnswerFault(const PostWhat& what, std::string_view answer);

// The subject: for S and L the answer's first line (the topic's or the list's line as quorin
// writes it), for F "Catalogue"; with " (i/n)" when there are parts, cut to fit the field.
std::string PostSubject(const PostWhat& what, std::string_view answer, size_t part, size_t parts);

struct EchoFields {
  std::string area;     // the tag, upper-cased
  std::string address;  // the origin address as text: "2:5020/2" or "2:5020/2.1"
  std::string msgidAddress;  // with "@domain" when ADDRESS has one
  std::string program;  // "quorin-post" and the version: the PID and the tear line
  std::string charset;  // empty: no CHRS kludge
  std::string origin;   // the origin line's text
};

// One part's message text: AREA, MSGID, PID, CHRS, the part's lines, the tear and origin lines.
std::string EchoText(const EchoFields& fields, std::string_view partLines, uint32_t serial);
