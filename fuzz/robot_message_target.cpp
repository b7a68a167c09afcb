// Fuzz target: the robot's readers over any bytes as a *.msg file: the header, the text, its
// lines, kludges and addresses, the request lines and quorin's words, and the reply made of
// the input. Properties: the header reads back from its own bytes; every request line starts
// with a request word and hands quorin a bounded list of words after the destination; a reply
// text holds no NUL and no line that poses as a kludge; parts are bounded and join up again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "robot/reply_part.h"
#include "robot/request_line.h"
#include "robot/stored_message.h"

namespace {

void Check(bool ok, const char* what, size_t size) {
  if (!ok) {
    fprintf(stderr, "property failed: %s for input of %zu bytes\n", what, size);
    abort();
  }
}

bool IsRequestWord(std::string w) {
  for (char& c : w) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return w == "F" || w == "L" || w == "S" || w == "HELP";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HeaderResult header = ParseHeader(bytes);
  if (header.flaw == nullptr) {
    std::string again = FormatHeader(header.header);
    Check(again.size() == kHeaderSize, "a formatted header is 190 bytes", size);
    HeaderResult back = ParseHeader(again);
    Check(back.flaw == nullptr, "a formatted header reads back", size);
    // The date may fill its field; a formatted one keeps 19 characters and its NUL.
    MessageHeader expected = header.header;
    expected.dateTime = expected.dateTime.substr(0, kDateField - 1);
    Check(back.header == expected, "the header reads back field for field", size);
  }
  TextResult text = MessageText(bytes, true);
  std::string_view body = text.flaw == nullptr ? text.text : bytes;
  Check(body.find('\0') == std::string_view::npos || text.flaw != nullptr,
        "a message text ends at its first NUL", size);

  Kludges kludges = ReadKludges(body);
  if (kludges.intlDest) Check(kludges.intlOrig.has_value(), "INTL gives both addresses", size);
  std::optional<FtnAddress> parsed = ParseFtnAddress(body.substr(0, 40));
  if (parsed) {
    std::optional<FtnAddress> again = ParseFtnAddress(FormatFtnAddress(*parsed));
    Check(again && *again == *parsed, "an address reads back from its text", size);
  }
  if (header.flaw == nullptr) {
    OriginOf(header.header, kludges, 2);
    DestinationOf(header.header, kludges, 2);
  }

  std::string subject = header.flaw == nullptr ? header.header.subject : std::string();
  RequestList requests = ReadRequestLines(subject, body, 20);
  Check(requests.requests.size() <= 20, "at most the limit of requests", size);
  std::string reply;
  for (const RequestLine& r : requests.requests) {
    Check(!r.words.empty() && IsRequestWord(r.words[0]), "a request starts with its word", size);
    std::vector<std::string> args = QuorinArguments(r, "/tmp/answer");
    Check(args.size() >= 2 && args.size() <= 10 && args[1] == "/tmp/answer",
          "quorin gets its letter, the destination and a few words", size);
    for (const std::string& a : args) {
      Check(!a.empty() && a.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos,
            "each word is one word", size);
    }
    AppendAnswer(reply, r.line, body.substr(0, 4096));
  }
  AppendAnswer(reply, "", body.substr(0, 4096));
  Check(reply.find('\0') == std::string::npos, "a reply text holds no NUL", size);
  Check(reply.empty() || reply.back() == '\r', "a reply text ends its last line", size);
  for (size_t at = 0; at < reply.size(); at = reply.find('\r', at) + 1) {
    Check(reply[at] != '\x01', "no reply line poses as a kludge", size);
    if (reply.find('\r', at) == std::string::npos) break;
  }

  size_t replySize = 256 + (size % 512);
  std::vector<std::string> parts = SplitIntoParts(reply, replySize, kMaxParts);
  Check(parts.size() >= 1 && parts.size() <= kMaxParts, "at most 50 parts", size);
  std::string joined;
  for (const std::string& p : parts) {
    Check(p.size() <= replySize, "a part holds at most REPLYSIZE bytes", size);
    joined += p;
  }
  if (joined.find("* The answer was cut here") == std::string::npos) {
    Check(joined == reply, "the parts join up to the reply", size);
  }
  std::string subjectLine = ReplySubject(subject, parts.size(), parts.size());
  Check(subjectLine.size() < kSubjectField, "the reply subject fits its field", size);
  return 0;
}
