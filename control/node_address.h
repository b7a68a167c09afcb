// NodeAddress: zone:net/node[.point][@domain], the system's own mail address; and the same text
// read in full, with its domain and, when it does not parse, the reason.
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
// A zone of 0 parses: the caller decides what it means.
void ParseNodeAddress(const ShortText& text, NodeAddress& address);

// Why an address text is refused, in the order the pieces are tried.
enum class AddressFault : uint8_t {
  kNone,
  kNoColon,      // no ":" anywhere
  kNoSlash,      // no "/" anywhere
  kBadZone,      // the piece before the first ":" is not one integer
  kBadNet,       // between the first ":" and the first "/"
  kBadNode,      // between the first "/" and the first "." (or "@", or the end)
  kBadPoint,     // between the first "." and the first "@" (or the end)
  kZoneZero,     // it parses, but its zone is 0 (65536 is stored as 0)
};

struct FullNodeAddress {
  NodeAddress address;  // what ParseNodeAddress stores: all 0 unless it parsed
  AddressFault fault = AddressFault::kNone;
  // Where the piece that failed lies in the text (from 1) and where in it the number stopped,
  // as ParseInteger reports it; both 0 unless a piece failed.
  int pieceStart = 0;
  int pieceLength = 0;
  int pieceErrorPosition = 0;
  bool hasDomain = false;  // an "@" follows the address
  ShortText domain;        // the word after the "@", as the text has it
  ShortText afterDomain;   // what follows that word, its blanks included (never converted)
};

// The same reading as ParseNodeAddress, keeping everything it finds.
FullNodeAddress ParseFullNodeAddress(const ShortText& text);

// A short English reason for a fault, for a report ("no \":\"", "zone is 0", ...).
const char* AddressFaultText(AddressFault fault);
