// Reading a node address, with or without its domain, in one pass. The domain after "@" is not converted;
// it only matters through its position, and through a "." in it when the address itself has no
// point.
#include "control/node_address.h"

namespace {

// Converts one piece; on failure notes where it lies and why, for the full reading.
bool Convert(const ShortText& text, int index, int count, AddressFault fault, int32_t* value,
             FullNodeAddress& result) {
  ParsedInteger parsed = ParseInteger(SubText(text, index, count));
  *value = parsed.value;
  if (parsed.errorPosition == 0) return true;
  result.fault = fault;
  // index is at least 1, so a pieceStart above 0 tells a reader of the result that one piece
  // failed to convert.
  result.pieceStart = index;
  result.pieceLength = count > 0 ? count : 0;
  result.pieceErrorPosition = parsed.errorPosition;
  return false;
}

void TakeDomain(const ShortText& text, int at, FullNodeAddress& result) {
  if (at == 0) return;
  result.hasDomain = true;
  ShortText rest = SubText(text, at + 1, text.length - at);
  int word = 0;
  while (word < rest.length && !IsBlank(rest.chars[word])) ++word;
  result.domain = SubText(rest, 1, word);
  // Keeps the blank that ended the domain: "@fidonet ; x" gives "fidonet" and " ; x".
  result.afterDomain = SubText(rest, word + 1, rest.length - word);
}

}  // namespace

FullNodeAddress ParseFullNodeAddress(const ShortText& text) {
  FullNodeAddress result;
  int colon = FindChar(':', text);
  int slash = FindChar('/', text);
  int dot = FindChar('.', text);
  int at = FindChar('@', text);
  // Done before the first return, so that a refused address still tells whether it had a domain.
  TakeDomain(text, at, result);
  if (colon == 0) {
    result.fault = AddressFault::kNoColon;
    return result;
  }
  if (slash == 0) {
    result.fault = AddressFault::kNoSlash;
    return result;
  }
  if (at == 0) at = text.length + 1;
  if (dot == 0) dot = at;
  int32_t zone, net, node, point = 0;
  if (!Convert(text, 1, colon - 1, AddressFault::kBadZone, &zone, result)) return result;
  if (!Convert(text, colon + 1, slash - colon - 1, AddressFault::kBadNet, &net, result)) {
    return result;
  }
  if (!Convert(text, slash + 1, dot - slash - 1, AddressFault::kBadNode, &node, result)) {
    return result;
  }
  // dot equals at only when there is no ".", and the point then keeps its 0.
  if (dot != at &&
      !Convert(text, dot + 1, at - dot - 1, AddressFault::kBadPoint, &point, result)) {
    return result;
  }
  // Filled only after all pieces have converted. The casts keep the low 16 bits, so zone 65536
  // becomes 0 and the test below, made on the stored value, refuses it.
  result.address.zone = static_cast<uint16_t>(zone);
  result.address.net = static_cast<uint16_t>(net);
  result.address.node = static_cast<uint16_t>(node);
  result.address.point = static_cast<uint16_t>(point);
  if (result.address.zone == 0) result.fault = AddressFault::kZoneZero;
  return result;
}

void ParseNodeAddress(const ShortText& text, NodeAddress& address) {
  // The fault is dropped here; a caller that needs the reason must use ParseFullNodeAddress.
  address = ParseFullNodeAddress(text).address;
}

const char* AddressFaultText(AddressFault fault) {
  switch (fault) {
    case AddressFault::kNone: return "valid";
    case AddressFault::kNoColon: return "no \":\" after the zone";
    case AddressFault::kNoSlash: return "no \"/\" after the net";
    case AddressFault::kBadZone: return "the zone is not a number";
    case AddressFault::kBadNet: return "the net is not a number";
    case AddressFault::kBadNode: return "the node is not a number";
    case AddressFault::kBadPoint: return "the point is not a number";
    case AddressFault::kZoneZero: return "the zone is 0";
  }
  return "invalid";
}
