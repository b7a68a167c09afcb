// The session file: each key binkd writes, line ends, missing and repeated keys.
#include "freq/srif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// As binkd 1.1a writes it for an unprotected caller with two addresses.
const char* const kBinkdSrif =
    "Sysop Ann User\n"
    "AKA 2:5020/1@fidonet\n"
    "AKA 2:5020/1.7@fidonet\n"
    "Baud 115200\n"
    "Time -1\n"
    "RequestList /var/spool/ftn/inb/d63eb39d.req\n"
    "ResponseList /var/spool/ftn/outb/139c0001.rsp\n"
    "RemoteStatus UNPROTECTED\n"
    "SystemStatus LISTED\n"
    "CallerID 127.0.0.1\n"
    "SessionType OTHER\n";

// Baud, Time and SessionType have no check of their own here; the empty error shows that such
// lines do not make the read fail.
TEST(SrifReader, TakesEveryKeyBinkdWrites) {
  SrifReading r = ReadSrif(kBinkdSrif);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.srif.sysop, "Ann User");
  // Both AKA lines are kept, in file order. CallerName below depends on that order, since it
  // answers with the first one.
  EXPECT_EQ(r.srif.akas, (std::vector<std::string>{"2:5020/1@fidonet", "2:5020/1.7@fidonet"}));
  EXPECT_EQ(r.srif.requestList, "/var/spool/ftn/inb/d63eb39d.req");
  EXPECT_EQ(r.srif.responseList, "/var/spool/ftn/outb/139c0001.rsp");
  // The value is UNPROTECTED, which contains the word PROTECTED, so a search for the word inside
  // the value would fail here.
  EXPECT_FALSE(r.srif.protectedSession);
  EXPECT_TRUE(r.srif.listed);
  EXPECT_EQ(r.srif.callerId, "127.0.0.1");
  EXPECT_EQ(CallerName(r.srif), "2:5020/1@fidonet");
}

TEST(SrifReader, ReadsCrLfKeysInAnyCaseBlanksAroundAndNoFinalLineEnd) {
  // Each line bends one rule: a blank before the CR, an empty line, blanks before a key, a tab as
  // separator, and a last line that simply stops. The Password line is passed over without an
  // error.
  SrifReading r = ReadSrif(
      "sysop  Bob \r\n\r\n  requestlist\t/in/a.req \r\nRESPONSELIST /out/a.rsp\r\n"
      "RemoteStatus protected\r\nSystemStatus UNLISTED\r\nPassword secret\r\nCallerID ::1");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.srif.sysop, "Bob");
  EXPECT_EQ(r.srif.requestList, "/in/a.req");
  EXPECT_EQ(r.srif.responseList, "/out/a.rsp");
  EXPECT_TRUE(r.srif.protectedSession);
  EXPECT_FALSE(r.srif.listed);
  EXPECT_EQ(r.srif.callerId, "::1");
  EXPECT_EQ(CallerName(r.srif), "::1");  // no AKA line
  // A lone CR ends a line too: no path holds one.
  SrifReading cr = ReadSrif("RequestList /in/a\rRemoteStatus PROTECTED\rResponseList /out/b\r");
  // If a lone CR did not end the line, this path would swallow the rest of the text and
  // ResponseList would be missing.
  EXPECT_EQ(cr.srif.requestList, "/in/a");
  EXPECT_EQ(cr.srif.responseList, "/out/b");
  EXPECT_TRUE(cr.srif.protectedSession);
}

TEST(SrifReader, RefusesAFileWhosePathsAreMissingEmptyOrGivenTwice) {
  using namespace std::string_literals;
  // The bytes are a std::string because the last case holds a NUL: its s suffix keeps the
  // literal's full length, where a plain char pointer would stop at the NUL. A second path is
  // refused even when its key is written in another case, as responselist is.
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"", "the session file names no RequestList"},
      {"ResponseList /out/a.rsp\n", "the session file names no RequestList"},
      {"RequestList /in/a.req\n", "the session file names no ResponseList"},
      {"RequestList\nResponseList /out/a.rsp\n", "the session file's RequestList line has no path"},
      {"RequestList /in/a.req\nResponseList \r\n", "the session file's ResponseList line has no path"},
      {"RequestList /in/a.req\nResponseList /out/a.rsp\nRequestList /etc/passwd\n",
       "the session file gives RequestList twice"},
      {"RequestList /in/a.req\nResponseList /out/a.rsp\nresponselist /tmp/x\n",
       "the session file gives ResponseList twice"},
      {"RequestList /in/a.req\nResponseList /out/a\0.rsp\n"s, "the session file holds a NUL byte"},
  };
  // The whole message is compared, so a case refused for another reason than its own fails too.
  for (const auto& c : cases) EXPECT_EQ(ReadSrif(c.bytes).error, c.error) << c.bytes;
}

TEST(SrifReader, KeepsTheFirstOfOtherRepeatedKeysAndEveryAka) {
  // The AKA line without an address adds no empty entry, which is why three AKA lines give two
  // addresses. A second Sysop or CallerID is dropped without an error, unlike a second path.
  SrifReading r = ReadSrif(
      "Sysop First\nSysop Second\nAKA 1:1/1\nAKA\nAKA 1:1/2\nCallerID 10.0.0.1\n"
      "CallerID 10.0.0.2\nRequestList /a\nResponseList /b\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.srif.sysop, "First");
  EXPECT_EQ(r.srif.akas, (std::vector<std::string>{"1:1/1", "1:1/2"}));
  EXPECT_EQ(r.srif.callerId, "10.0.0.1");
}

TEST(SrifReader, RefusesMoreBytesThanAnySessionFile) {
  // Both path lines are complete and come first, so neither can be reported missing. They add 31
  // bytes to kMaxSrifBytes, which puts the whole over the limit.
  std::string big = std::string("RequestList /a\nResponseList /b\n") +
                    std::string(kMaxSrifBytes, 'x');
  EXPECT_NE(ReadSrif(big).error, "");
}

}  // namespace
