// NodeAddress: zone:net/node[.point][@domain], the system's own mail address.
#pragma once

#include <cstdint>

#include "core/short_text.h"

struct NodeAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
};

// Fills address from its text form; a text that does not parse leaves all four fields 0.
void ParseNodeAddress(const ShortText& text, NodeAddress& address);
