// StoredMessage: the *.msg header, the text, its lines and the kludges that address it.
#include "robot/stored_message.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads two bytes low byte first, so 0x34 0x12 gives 0x1234. The casts to unsigned char keep a
// byte of 0x80 or more from being sign-extended into the high half. There is no bounds check: the
// caller must know that offset + 1 lies inside bytes.
uint16_t Word(std::string_view bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// The inverse of Word, low byte first. It overwrites in place, so the string must already reach
// offset + 1.
void PutWord(std::string& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

// The string of a field up to its NUL; nullopt when the field holds none.
std::optional<std::string> Field(std::string_view bytes, size_t offset, size_t size) {
  std::string_view field = bytes.substr(offset, size);
  size_t end = field.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(field.substr(0, end));
}

// Writes no NUL itself: it copies at most size - 1 bytes and relies on FormatHeader having
// zero-filled the buffer. A 36-byte name field thus keeps 35 characters and still ends in a NUL.
void PutField(std::string& bytes, size_t offset, size_t size, const std::string& value) {
  size_t count = std::min(value.size(), size - 1);
  memcpy(&bytes[offset], value.data(), count);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of 1 to 5 digits up to 65535 at the start of text; moves text past it.
std::optional<uint16_t> TakeNumber(std::string_view& text) {
  size_t i = 0;
  uint32_t value = 0;
  // Reads up to six digits so that a sixth is noticed and refused below, rather than left behind
  // as if the number had ended. Six digits also keep value under 1000000, far from overflow.
  // "65535" passes, "65536" fails by value and "000001" by length. On failure text has not moved.
  while (i < text.size() && IsDigit(text[i]) && i < 6) {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    ++i;
  }
  if (i == 0 || i > 5 || value > 65535) return std::nullopt;
  text.remove_prefix(i);
  return static_cast<uint16_t>(value);
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text[0] != c) return false;
  text.remove_prefix(1);
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The words of a kludge value separated by blanks or tabs.
std::vector<std::string_view> SpaceWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // Trailing blanks leave start at the end of the text, and this test keeps them from adding an
    // empty word. The words are views into the caller's bytes.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The value after a kludge's key when the line (without its ^A) starts with it. A key that ends
// with its colon needs no blank after it ("MSGID:2:5020/1 1234abcd" is written too).
std::optional<std::string_view> KludgeValue(std::string_view line, std::string_view key) {
  if (line.substr(0, key.size()) != key) return std::nullopt;
  std::string_view rest = line.substr(key.size());
  // Without this, a longer word that merely begins with the key would match: "INTLX" is refused
  // for "INTL", while "INTL" alone gives an empty value. key must not be empty, since its last
  // character is read.
  if (!rest.empty() && !IsSpace(rest[0]) && key.back() != ':') return std::nullopt;
  return TrimSpaces(rest);
}

// The number must be the whole value: "5" gives 5, but "5 x" and "5.1" give nullopt. TakeNumber
// advances only this function's own copy of the view.
std::optional<uint16_t> PointValue(std::string_view value) {
  std::optional<uint16_t> point = TakeNumber(value);
  if (!point || !value.empty()) return std::nullopt;
  return point;
}

}  // namespace

HeaderResult ParseHeader(std::string_view bytes) {
  HeaderResult result;
  // Every fixed offset below depends on this check; the last word ends at byte 189. Longer input
  // is fine, as the text after the header is not looked at.
  if (bytes.size() < kHeaderSize) {
    result.flaw = kShorterThanHeader;
    return result;
  }
  std::optional<std::string> from = Field(bytes, 0, kNameField);
  std::optional<std::string> to = Field(bytes, 36, kNameField);
  std::optional<std::string> subject = Field(bytes, 72, kSubjectField);
  if (!from || !to) {
    result.flaw = "a name field without its NUL";
    return result;
  }
  if (!subject) {
    result.flaw = "a subject field without its NUL";
    return result;
  }
  MessageHeader& h = result.header;
  h.fromUserName = *from;
  h.toUserName = *to;
  h.subject = *subject;
  std::string_view date = bytes.substr(144, kDateField);
  // When the date has no NUL, find returns npos and substr then takes all 20 bytes, which is why
  // this field needs no flaw.
  h.dateTime = std::string(date.substr(0, date.find('\0')));
  h.timesRead = Word(bytes, 164);
  h.destNode = Word(bytes, 166);
  h.origNode = Word(bytes, 168);
  h.cost = Word(bytes, 170);
  // The net pair is stored origin first, whereas node, zone and point have the destination first.
  // FormatHeader repeats these offsets, so a change here must be made there too.
  h.origNet = Word(bytes, 172);
  h.destNet = Word(bytes, 174);
  h.destZone = Word(bytes, 176);
  h.origZone = Word(bytes, 178);
  h.destPoint = Word(bytes, 180);
  h.origPoint = Word(bytes, 182);
  h.replyTo = Word(bytes, 184);
  h.attribute = Word(bytes, kAttributeOffset);
  h.nextReply = Word(bytes, 188);
  return result;
}

std::string FormatHeader(const MessageHeader& h) {
  // The zero fill supplies the NUL and the padding of each string field.
  std::string bytes(kHeaderSize, '\0');
  PutField(bytes, 0, kNameField, h.fromUserName);
  PutField(bytes, 36, kNameField, h.toUserName);
  PutField(bytes, 72, kSubjectField, h.subject);
  PutField(bytes, 144, kDateField, h.dateTime);
  PutWord(bytes, 164, h.timesRead);
  PutWord(bytes, 166, h.destNode);
  PutWord(bytes, 168, h.origNode);
  PutWord(bytes, 170, h.cost);
  PutWord(bytes, 172, h.origNet);
  PutWord(bytes, 174, h.destNet);
  PutWord(bytes, 176, h.destZone);
  PutWord(bytes, 178, h.origZone);
  PutWord(bytes, 180, h.destPoint);
  PutWord(bytes, 182, h.origPoint);
  PutWord(bytes, 184, h.replyTo);
  PutWord(bytes, kAttributeOffset, h.attribute);
  PutWord(bytes, 188, h.nextReply);
  return bytes;
}

TextResult MessageText(std::string_view bytes, bool complete) {
  TextResult result;
  if (bytes.size() < kHeaderSize) {
    result.flaw = kShorterThanHeader;
    return result;
  }
  std::string_view rest = bytes.substr(kHeaderSize);
  size_t end = rest.find('\0');
  if (end == std::string_view::npos) {
    // A buffer that is not the whole file and shows no NUL is blamed on length, which is only true
    // if the caller read past the header and kMaxTextSize before giving up.
    result.flaw = (!complete || rest.size() > kMaxTextSize) ? "text longer than 1 MiB"
                                                           : "text without its closing NUL";
    return result;
  }
  if (end > kMaxTextSize) {
    result.flaw = "text longer than 1 MiB";
    return result;
  }
  // A view into bytes, not a copy: the caller's buffer must outlive the result. A text of exactly
  // kMaxTextSize is still accepted.
  result.text = rest.substr(0, end);
  return result;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // Makes CR LF one line end, with the size test guarding a CR that is the last byte. "a\r\nb\n"
    // gives "a" and "b" with no empty line at the end, while "a\r\rb" has an empty line in the
    // middle.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::optional<FtnAddress> ParseFtnAddress(std::string_view text) {
  FtnAddress a;
  std::optional<uint16_t> zone = TakeNumber(text);
  if (!zone || !TakeChar(text, ':')) return std::nullopt;
  std::optional<uint16_t> net = TakeNumber(text);
  if (!net || !TakeChar(text, '/')) return std::nullopt;
  std::optional<uint16_t> node = TakeNumber(text);
  if (!node) return std::nullopt;
  a.zone = *zone;
  a.net = *net;
  a.node = *node;
  if (TakeChar(text, '.')) {
    std::optional<uint16_t> point = TakeNumber(text);
    if (!point) return std::nullopt;
    a.point = *point;
  }
  // Refuses leftovers such as "2:5020/1x". Whatever follows an @ is ignored and not kept, so
  // "2:5020/1.5@x" yields just 2:5020/1.5.
  if (!text.empty() && text[0] != '@') return std::nullopt;
  return a;
}

std::string FormatFtnAddress(const FtnAddress& a) {
  std::string text = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" +
                     std::to_string(a.node);
  if (a.point != 0) {
    text += '.';
    text += std::to_string(a.point);
  }
  return text;
}

bool IsWellFormedChrs(std::string_view value) {
  std::vector<std::string_view> words = SpaceWords(value);
  // SpaceWords never returns an empty word, so only the upper length needs checking. "CP437" and
  // "CP437 2 extra" both fail on the word count.
  if (words.size() != 2 || words[0].size() > kMaxCharsetName) return false;
  for (char c : words[0]) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' ||
              c == '_';
    if (!ok) return false;
  }
  return words[1].size() == 1 && IsDigit(words[1][0]);
}

Kludges ReadKludges(std::string_view text) {
  Kludges k;
  // Looks at every line, wherever it stands in the text, and a later kludge replaces an earlier
  // one. A malformed repeat differs by kind: a bad FMPT, TOPT or CHRS clears the earlier value, a
  // bad INTL leaves it.
  for (std::string_view line : TextLines(text)) {
    if (line.empty() || line[0] != '\x01') continue;
    line.remove_prefix(1);
    if (std::optional<std::string_view> v = KludgeValue(line, "INTL")) {
      std::vector<std::string_view> words = SpaceWords(*v);
      if (words.size() >= 2) {
        // INTL names the destination first, then the origin. Both must parse before either is
        // stored, so the two never come from different lines.
        std::optional<FtnAddress> dest = ParseFtnAddress(words[0]);
        std::optional<FtnAddress> orig = ParseFtnAddress(words[1]);
        if (dest && orig) {
          k.intlDest = dest;
          k.intlOrig = orig;
        }
      }
    } else if (std::optional<std::string_view> v = KludgeValue(line, "FMPT")) {
      k.fromPoint = PointValue(*v);
    } else if (std::optional<std::string_view> v = KludgeValue(line, "TOPT")) {
      k.toPoint = PointValue(*v);
    } else if (std::optional<std::string_view> v = KludgeValue(line, "MSGID:")) {
      k.msgid = std::string(*v);
    } else if (std::optional<std::string_view> v = KludgeValue(line, "REPLY:")) {
      k.reply = std::string(*v);
    } else if (std::optional<std::string_view> v = KludgeValue(line, "CHRS:")) {
      k.chrs = IsWellFormedChrs(*v) ? std::string(*v) : std::string();
    }
  }
  return k;
}

namespace {

FtnAddress Resolve(std::optional<FtnAddress> intl, std::optional<uint16_t> point, uint16_t zone,
                   uint16_t net, uint16_t node, uint16_t headerPoint, uint16_t ownZone) {
  FtnAddress a;
  if (intl) {
    a = *intl;
    // Any point written inside INTL is replaced: by the FMPT or TOPT value, or by 0 without one.
    // The header's point is not consulted here. INTL origin 2:5020/1 with FMPT 5 becomes
    // 2:5020/1.5.
    a.point = point.value_or(0);
  } else {
    a.zone = zone != 0 ? zone : ownZone;
    a.net = net;
    a.node = node;
    // FMPT and TOPT count even without an INTL, and an explicit 0 also overrides the header's
    // point.
    a.point = point.value_or(headerPoint);
  }
  return a;
}

}  // namespace

// The origin pairs with FMPT and the header's orig fields, the destination below with TOPT and the
// dest fields; mixing them would send a reply to the wrong point.
FtnAddress OriginOf(const MessageHeader& h, const Kludges& k, uint16_t ownZone) {
  return Resolve(k.intlOrig, k.fromPoint, h.origZone, h.origNet, h.origNode, h.origPoint, ownZone);
}

FtnAddress DestinationOf(const MessageHeader& h, const Kludges& k, uint16_t ownZone) {
  return Resolve(k.intlDest, k.toPoint, h.destZone, h.destNet, h.destNode, h.destPoint, ownZone);
}
