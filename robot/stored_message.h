// StoredMessage: the *.msg file of a netmail message (a 190-byte header, then text up to a NUL),
// read from bytes and written back to bytes, with no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

inline constexpr size_t kHeaderSize = 190;
// Text beyond this is not a message but an accident or an attack.
inline constexpr size_t kMaxTextSize = 1024 * 1024;

// The sizes of the string fields, their NUL included.
inline constexpr size_t kNameField = 36;
inline constexpr size_t kSubjectField = 72;
inline constexpr size_t kDateField = 20;

// Offset and value of the attribute word, for the in-place Received mark.
inline constexpr size_t kAttributeOffset = 186;
inline constexpr uint16_t kPrivate = 0x0001;
inline constexpr uint16_t kReceived = 0x0004;
inline constexpr uint16_t kSent = 0x0008;
inline constexpr uint16_t kKillSent = 0x0080;
inline constexpr uint16_t kLocal = 0x0100;

struct MessageHeader {
  std::string fromUserName;  // each string up to its NUL; what follows the NUL is lost
  std::string toUserName;
  std::string subject;
  std::string dateTime;
  uint16_t timesRead = 0;
  uint16_t destNode = 0;
  uint16_t origNode = 0;
  uint16_t cost = 0;
  uint16_t origNet = 0;
  uint16_t destNet = 0;
  uint16_t destZone = 0;
  uint16_t origZone = 0;
  uint16_t destPoint = 0;
  uint16_t origPoint = 0;
  uint16_t replyTo = 0;
  uint16_t attribute = 0;
  uint16_t nextReply = 0;

  bool operator==(const MessageHeader&) const = default;
};

// The flaw of a file shorter than a header (what a tosser leaves of a message it lost).
inline constexpr const char* kShorterThanHeader = "shorter than a message header";

struct HeaderResult {
  const char* flaw = nullptr;  // why the bytes are not a header; nullptr when they are
  MessageHeader header;
};

// Reads the header from the first 190 bytes. Names and the subject must end within their
// fields; the date may fill its field.
HeaderResult ParseHeader(std::string_view bytes);
// The 190 bytes of header; strings longer than their field keep what fits before the NUL.
std::string FormatHeader(const MessageHeader& header);

struct TextResult {
  const char* flaw = nullptr;
  std::string_view text;  // the bytes after the header, up to the first NUL
};
// The text of a whole message file (header included). `complete` says whether bytes holds all
// of the file; a text is malformed without its NUL or when longer than kMaxTextSize.
TextResult MessageText(std::string_view bytes, bool complete);

// The lines of a text: each ends at a CR (a following LF goes with it), at a lone LF, or at the
// end of the text. The line ends are not part of the lines.
std::vector<std::string_view> TextLines(std::string_view text);

// An FTN address of a kludge line: zone:net/node[.point], optionally followed by @domain.
struct FtnAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  bool operator==(const FtnAddress&) const = default;
  bool operator<(const FtnAddress& o) const {
    return std::tie(zone, net, node, point) < std::tie(o.zone, o.net, o.node, o.point);
  }
};
// Decimal fields only, nothing after them but an @domain; nullopt for anything else.
std::optional<FtnAddress> ParseFtnAddress(std::string_view text);
// zone:net/node, and .point when the point is not 0.
std::string FormatFtnAddress(const FtnAddress& address);

// What the kludge lines of a text say about where the message goes and what it answers.
struct Kludges {
  std::optional<FtnAddress> intlDest;  // from ^AINTL, both or neither
  std::optional<FtnAddress> intlOrig;
  std::optional<uint16_t> fromPoint;   // ^AFMPT
  std::optional<uint16_t> toPoint;     // ^ATOPT
  std::string msgid;                   // the value of ^AMSGID:, empty when there is none
  std::string reply;                   // the value of ^AREPLY:
  std::string chrs;                    // ^ACHRS: ("CP866 2") when well-formed, else empty
};
// Whether a CHRS value is a charset name of 1 to kMaxCharsetName letters, digits, "-" or "_",
// blanks, and a level digit: only such a value is ever copied into a reply.
inline constexpr size_t kMaxCharsetName = 16;
bool IsWellFormedChrs(std::string_view value);
Kludges ReadKludges(std::string_view text);

// Where the message was sent from and to: INTL and FMPT/TOPT where present, else the header.
// A zone of 0 in the header stands for `ownZone`.
FtnAddress OriginOf(const MessageHeader& header, const Kludges& kludges, uint16_t ownZone);
FtnAddress DestinationOf(const MessageHeader& header, const Kludges& kludges, uint16_t ownZone);
