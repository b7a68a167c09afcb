// ReplyPart: the bytes of the netmail that answers a request: its text, its split into parts
// of a bounded size, and each part as a whole *.msg file. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "robot/stored_message.h"

inline constexpr size_t kMaxParts = 50;

// A name or a subject from a message, fit for a header field of `field` bytes (its NUL
// included) and for a log line: control characters removed, cut to the field.
std::string CleanField(std::string_view text, size_t field);

// "Re: " and the request's subject without a "Re:" of its own, and " (i/n)" when the reply has
// more than one part, cut to fit the subject field.
std::string ReplySubject(std::string_view requestSubject, size_t part, size_t parts);

// Adds one request's answer to a reply text: the request line quoted ("> S general hours"),
// then quorin's answer with CR LF made CR, a NUL made a blank and a ^A that starts a line made
// "@", so the answer can neither end the text nor pose as a kludge. An empty request line is
// not quoted.
void AppendAnswer(std::string& text, std::string_view requestLine, std::string_view answer);
// Adds plain lines of the robot's own, each ended with CR.
void AppendLine(std::string& text, std::string_view line);

// Splits a reply text into parts of at most replySize bytes, at line ends where it can (a
// longer line is cut). When more than maxParts would be needed, the last part ends early with
// a line that says the answer was cut.
std::vector<std::string> SplitIntoParts(std::string_view text, size_t replySize, size_t maxParts);

// "DD Mon YY  HH:MM:SS".
std::string FormatDateTime(int year, int month, int day, int hour, int minute, int second);

struct ReplyFields {
  std::string robotName;
  FtnAddress robotAddress;
  std::string robotDomain;   // for the MSGID, empty when ADDRESS has none
  std::string requesterName;
  FtnAddress requesterAddress;
  std::string subject;       // the request's subject
  std::string dateTime;
  uint32_t requestNumber = 0;
  std::string requestMsgid;  // empty when the request had none
  std::string pid;
  std::string charset;       // empty: no CHRS kludge
};

// The MSGID value of a reply: this robot's address and eight hex digits.
std::string ReplyMsgid(const ReplyFields& fields, uint32_t serial);

// The bytes of the kludge lines a reply with these fields carries (the same in every part):
// they count against REPLYSIZE with the text.
size_t ReplyKludgeSize(const ReplyFields& fields);
// The room REPLYSIZE leaves for a part's text once its kludges are counted; never less than
// kMinPartText, so that a tiny REPLYSIZE still carries some text.
inline constexpr size_t kMinPartText = 64;
size_t PartTextRoom(const ReplyFields& fields, size_t replySize);

// The whole *.msg file of part `part` (from 1) of `parts`: header, kludges, text and NUL.
std::string FormatReplyMessage(const ReplyFields& fields, std::string_view partText, size_t part,
                               size_t parts, uint32_t msgidSerial);
