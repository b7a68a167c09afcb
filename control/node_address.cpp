// ParseNodeAddress. The domain after "@" is not stored; it only matters through its position,
// and through a "." in it when the address itself has no point.
#include "control/node_address.h"

namespace {

bool Convert(const ShortText& text, int index, int count, int32_t* value) {
  ParsedInteger parsed = ParseInteger(SubText(text, index, count));
  *value = parsed.value;
  return parsed.errorPosition == 0;
}

}  // namespace

void ParseNodeAddress(const ShortText& text, NodeAddress& address) {
  address = NodeAddress{};
  int colon = FindChar(':', text);
  int slash = FindChar('/', text);
  int dot = FindChar('.', text);
  int at = FindChar('@', text);
  if (colon == 0 || slash == 0) return;
  if (at == 0) at = text.length + 1;
  if (dot == 0) dot = at;
  int32_t zone, net, node, point = 0;
  if (!Convert(text, 1, colon - 1, &zone)) return;
  if (!Convert(text, colon + 1, slash - colon - 1, &net)) return;
  if (!Convert(text, slash + 1, dot - slash - 1, &node)) return;
  if (dot != at && !Convert(text, dot + 1, at - dot - 1, &point)) return;
  address.zone = static_cast<uint16_t>(zone);
  address.net = static_cast<uint16_t>(net);
  address.node = static_cast<uint16_t>(node);
  address.point = static_cast<uint16_t>(point);
}
