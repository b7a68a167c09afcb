// ReplyPart: the reply's text, its parts and the *.msg bytes of each part.
#include "robot/reply_part.h"

#include <cstdio>

namespace {

// A quoted request line keeps this much of itself.
constexpr size_t kMaxQuote = 160;

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

std::string Clean(std::string_view text, size_t max) {
  std::string out;
  for (char c : text) {
    if (out.size() >= max) break;
    // Without the cast, bytes from 128 up would be negative where char is signed and be dropped as
    // controls, losing 8-bit letters.
    if (!IsControl(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

bool StartsWithRe(std::string_view s) {
  return s.size() >= 3 && (s[0] == 'R' || s[0] == 'r') && (s[1] == 'E' || s[1] == 'e') &&
         s[2] == ':';
}

}  // namespace

// One byte of the field is left for the closing NUL. The field must be at least 1, as 0 would wrap
// to a huge limit.
std::string CleanField(std::string_view text, size_t field) { return Clean(text, field - 1); }

std::string ReplySubject(std::string_view requestSubject, size_t part, size_t parts) {
  // Cleaned to four times the field, not to its size, so that text remains to fill the subject
  // after repeated prefixes are stripped.
  std::string subject = Clean(requestSubject, kSubjectField * 4);
  std::string_view rest = subject;
  // Strips every leading "Re:", so "Re: RE: Lists" becomes "Lists" and prefixes do not pile up
  // over an exchange.
  while (StartsWithRe(rest)) {
    rest.remove_prefix(3);
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  }
  std::string suffix;
  if (parts > 1) suffix = " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
  // Takes off the NUL, the 4 characters of "Re: " and the suffix: with " (2/3)" that is
  // kSubjectField - 11. The title is shortened, never the part number.
  size_t room = kSubjectField - 1 - 4 - suffix.size();
  return "Re: " + std::string(rest.substr(0, room)) + suffix;
}

void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text += '\r';
}

void AppendAnswer(std::string& text, std::string_view requestLine, std::string_view answer) {
  if (!requestLine.empty()) AppendLine(text, "> " + Clean(requestLine, kMaxQuote));
  bool lineStart = true;
  for (size_t i = 0; i < answer.size(); ++i) {
    char c = answer[i];
    if (c == '\r') {
      // CR LF counts as one line end; without the skip it would give an empty line after each
      // line.
      if (i + 1 < answer.size() && answer[i + 1] == '\n') ++i;
      c = '\r';
    } else if (c == '\n') {
      c = '\r';
    } else if (c == '\0') {
      // A NUL ends the message text, so one inside the answer would hide the rest.
      c = ' ';
    } else if (c == '\x01' && lineStart) {
      // A line that starts with this byte is read as a control line, not as text; elsewhere in a
      // line it is kept.
      c = '@';
    }
    text += c;
    lineStart = c == '\r';
  }
  if (!lineStart) text += '\r';
}

// Cuts after the last CR that fits, or inside a line longer than replySize. With replySize 10,
// "abc" CR "defghijk" CR (13 bytes) gives parts of 4 and 9 bytes. A maxParts of 0 never matches
// the limit test, so it sets no limit.
std::vector<std::string> SplitIntoParts(std::string_view text, size_t replySize, size_t maxParts) {
  static constexpr std::string_view kCut = "* The answer was cut here: it is too long for netmail.\r";
  std::vector<std::string> parts;
  while (!text.empty()) {
    if (parts.size() + 1 == maxParts && text.size() > replySize) {
      // The last part that may be written: as much as fits before the notice.
      size_t room = replySize > kCut.size() + 1 ? replySize - kCut.size() - 1 : 0;
      size_t end = text.rfind('\r', room == 0 ? 0 : room - 1);
      size_t take = (room == 0 || end == std::string_view::npos) ? room : end + 1;
      parts.emplace_back(text.substr(0, take));
      if (!parts.back().empty() && parts.back().back() != '\r') parts.back() += '\r';
      parts.back() += kCut;
      break;
    }
    size_t take = text.size();
    if (take > replySize) {
      size_t end = text.rfind('\r', replySize - 1);
      take = end == std::string_view::npos ? replySize : end + 1;
    }
    parts.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  // Empty text still gives one part, so the caller has a message to send.
  if (parts.empty()) parts.emplace_back();
  return parts;
}

std::string FormatDateTime(int year, int month, int day, int hour, int minute, int second) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  // March 7, 2024, 9:05:00 gives "07 Mar 24  09:05:00", 19 characters with both spaces before the
  // time. Months count from 1.
  snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", day % 100,
           kMonths[(month - 1) % 12], year % 100, hour % 100, minute % 100, second % 100);
  return text;
}

std::string ReplyMsgid(const ReplyFields& f, uint32_t serial) {
  char hex[16];
  snprintf(hex, sizeof hex, "%08x", serial);
  std::string address = FormatFtnAddress(f.robotAddress);
  if (!f.robotDomain.empty()) address += "@" + f.robotDomain;
  return address + " " + hex;
}

namespace {

std::string KludgeLines(const ReplyFields& f, uint32_t msgidSerial) {
  std::string text;
  FtnAddress dest = f.requesterAddress;
  FtnAddress orig = f.robotAddress;
  // INTL carries the addresses without their points; those go into FMPT and TOPT below, each left
  // out when its point is 0.
  dest.point = 0;
  orig.point = 0;
  AppendLine(text, "\x01" "INTL " + FormatFtnAddress(dest) + " " + FormatFtnAddress(orig));
  if (f.robotAddress.point != 0) {
    AppendLine(text, "\x01" "FMPT " + std::to_string(f.robotAddress.point));
  }
  if (f.requesterAddress.point != 0) {
    AppendLine(text, "\x01" "TOPT " + std::to_string(f.requesterAddress.point));
  }
  AppendLine(text, "\x01" "MSGID: " + ReplyMsgid(f, msgidSerial));
  // The requester's id is cleaned so that a CR in it cannot start a new line, and cut so that it
  // cannot use up the part's room.
  if (!f.requestMsgid.empty()) AppendLine(text, "\x01" "REPLY: " + Clean(f.requestMsgid, 120));
  AppendLine(text, "\x01" "PID: " + f.pid);
  if (!f.charset.empty()) AppendLine(text, "\x01" "CHRS: " + f.charset);
  return text;
}

}  // namespace

size_t ReplyKludgeSize(const ReplyFields& fields) {
  // A serial is always eight hex digits, so any one gives the size.
  return KludgeLines(fields, 0).size();
}

size_t PartTextRoom(const ReplyFields& fields, size_t replySize) {
  size_t kludges = ReplyKludgeSize(fields);
  // Comparing before subtracting keeps the unsigned result from wrapping. When the control lines
  // leave too little, the minimum is returned, and the message may then exceed replySize.
  return replySize > kludges + kMinPartText ? replySize - kludges : kMinPartText;
}

std::string FormatReplyMessage(const ReplyFields& f, std::string_view partText, size_t part,
                               size_t parts, uint32_t msgidSerial) {
  MessageHeader h;
  h.fromUserName = CleanField(f.robotName, kNameField);
  h.toUserName = CleanField(f.requesterName, kNameField);
  h.subject = ReplySubject(f.subject, part, parts);
  h.dateTime = f.dateTime;
  h.origZone = f.robotAddress.zone;
  h.origNet = f.robotAddress.net;
  h.origNode = f.robotAddress.node;
  h.origPoint = f.robotAddress.point;
  h.destZone = f.requesterAddress.zone;
  h.destNet = f.requesterAddress.net;
  h.destNode = f.requesterAddress.node;
  h.destPoint = f.requesterAddress.point;
  // The header field has 16 bits: request 70000 would wrap to 4464 and point at another message,
  // so 0 is stored.
  h.replyTo = f.requestNumber <= 0xFFFF ? static_cast<uint16_t>(f.requestNumber) : 0;
  h.attribute = kPrivate | kLocal;

  std::string text = KludgeLines(f, msgidSerial);
  return FormatHeader(h) + text + std::string(partText) + std::string(1, '\0');
}
