// ParseNodeAddress: the text after the ADDRESS key into zone, net, node and point; a text that
// does not parse leaves all four fields 0.
#include "control/node_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }

struct Case {
  std::string text;
  uint16_t zone, net, node, point;  // all 0: no address
};

const Case kCases[] = {
    {"2:450/100", 2, 450, 100, 0},
    {"2:450/100.7", 2, 450, 100, 7},
    {"2:450/100@net", 2, 450, 100, 0},
    {"2:450/100.7@fido.net", 2, 450, 100, 7},
    // The first "." lies in the domain, so the node piece runs through the "@".
    {"2:450/100@fido.net", 0, 0, 0, 0},
    // Text after the "@" is not converted...
    {"2:450/100@net ;main node", 2, 450, 100, 0},
    {"2:450/100@NET ;MAIN NODE", 2, 450, 100, 0},
    // ...but a "." in it is taken as the point's when the address has none.
    {"2:450/100@net ;node v.2", 0, 0, 0, 0},
    {"2:450/100.7@net ;node v.2", 2, 450, 100, 7},
    {"2:450/100 ;comment", 0, 0, 0, 0},
    {"2:450/100 ", 0, 0, 0, 0},
    {"2:450/100.", 0, 0, 0, 0},
    {"2:450/100.@net", 0, 0, 0, 0},
    {"2: 450/ 100. 7", 2, 450, 100, 7},
    {" 2:450/100", 2, 450, 100, 0},
    {"2 :450/100", 0, 0, 0, 0},
    {"2:\t450/100", 0, 0, 0, 0},
    {"450/100:2", 0, 0, 0, 0},
    {"2:100.7/450", 0, 0, 0, 0},
    {"2:450", 0, 0, 0, 0},
    {"450/100", 0, 0, 0, 0},
    {":450/100", 0, 0, 0, 0},
    {"2:/100", 0, 0, 0, 0},
    {"2:450/", 0, 0, 0, 0},
    {"", 0, 0, 0, 0},
    // Zone 0 parses; the caller rejects it.
    {"0:450/100", 0, 450, 100, 0},
    {"65536:1/1", 0, 1, 1, 0},
    {"2:0/0", 2, 0, 0, 0},
    {"-1:2/3", 65535, 2, 3, 0},
    {"65535:2/3", 65535, 2, 3, 0},
    {"2:65537/1", 2, 1, 1, 0},
    {"2:$1F/100", 2, 31, 100, 0},
    {"2:450/100.-1", 2, 450, 100, 65535},
    {"2:450/100.$10000", 2, 450, 100, 0},
    {"2:450/100.x", 0, 0, 0, 0},
    {"2:9999999999/1", 0, 0, 0, 0},
};

TEST(ParseNodeAddress, Table) {
  for (const Case& c : kCases) {
    NodeAddress address;
    // Fields left from before must not survive a failed parse.
    address.zone = address.net = address.node = address.point = 9;
    ParseNodeAddress(T(c.text), address);
    EXPECT_EQ(address.zone, c.zone) << "text '" << c.text << "'";
    EXPECT_EQ(address.net, c.net) << "text '" << c.text << "'";
    EXPECT_EQ(address.node, c.node) << "text '" << c.text << "'";
    EXPECT_EQ(address.point, c.point) << "text '" << c.text << "'";
  }
}

// The full reading: the same fields, the domain as text, and the reason for a refusal with the
// piece that failed.
TEST(ParseFullNodeAddress, Table) {
  struct Full {
    std::string text;
    AddressFault fault;
    uint16_t zone, net, node, point;
    std::string domain, afterDomain;
    int pieceStart, pieceLength;
  };
  const Full cases[] = {
      {"2:5020/1", AddressFault::kNone, 2, 5020, 1, 0, "", "", 0, 0},
      {"2:5020/1.7@fidonet", AddressFault::kNone, 2, 5020, 1, 7, "fidonet", "", 0, 0},
      {"2:450/100@net ;main node", AddressFault::kNone, 2, 450, 100, 0, "net", " ;main node", 0, 0},
      {"2:450/100.7@fido.net", AddressFault::kNone, 2, 450, 100, 7, "fido.net", "", 0, 0},
      {"2:450/100@fido.net", AddressFault::kBadNode, 0, 0, 0, 0, "fido.net", "", 7, 8},
      {"450/100", AddressFault::kNoColon, 0, 0, 0, 0, "", "", 0, 0},
      {"2:450", AddressFault::kNoSlash, 0, 0, 0, 0, "", "", 0, 0},
      {"x:450/100", AddressFault::kBadZone, 0, 0, 0, 0, "", "", 1, 1},
      {"2 :450/100", AddressFault::kBadZone, 0, 0, 0, 0, "", "", 1, 2},
      {"450/100:2", AddressFault::kBadZone, 0, 0, 0, 0, "", "", 1, 7},
      {"2:450/100 ;comment", AddressFault::kBadNode, 0, 0, 0, 0, "", "", 7, 12},
      {"2:450/100.", AddressFault::kBadPoint, 0, 0, 0, 0, "", "", 11, 0},
      {"0:450/100", AddressFault::kZoneZero, 0, 450, 100, 0, "", "", 0, 0},
      {"65536:1/1", AddressFault::kZoneZero, 0, 1, 1, 0, "", "", 0, 0},
  };
  for (const Full& c : cases) {
    SCOPED_TRACE(c.text);
    FullNodeAddress full = ParseFullNodeAddress(T(c.text));
    EXPECT_EQ(full.fault, c.fault);
    EXPECT_EQ(full.address.zone, c.zone);
    EXPECT_EQ(full.address.net, c.net);
    EXPECT_EQ(full.address.node, c.node);
    EXPECT_EQ(full.address.point, c.point);
    EXPECT_EQ(std::string(full.domain.chars, full.domain.length), c.domain);
    EXPECT_EQ(std::string(full.afterDomain.chars, full.afterDomain.length), c.afterDomain);
    EXPECT_EQ(full.pieceStart, c.pieceStart);
    EXPECT_EQ(full.pieceLength, c.pieceLength);
    EXPECT_EQ(full.hasDomain, c.text.find('@') != std::string::npos);
    // ParseNodeAddress stores exactly what the full reading holds.
    NodeAddress plain;
    ParseNodeAddress(T(c.text), plain);
    EXPECT_EQ(plain.zone, full.address.zone);
    EXPECT_EQ(plain.point, full.address.point);
  }
}

}  // namespace
