// The request list is read whole up to its limit, whatever room a read starts with: a name that
// ends a list of exactly the limit is answered, and the bytes past the limit are not read.
#include <gtest/gtest.h>

#include <string>

#include "tests/freq/freq_harness.h"

namespace {

constexpr size_t kLimit = 1024 * 1024;  // kMaxRequestListBytes

TEST(FreqReadLimit, ARequestListIsReadWholeUpToTheLimitAndNoFurther) {
  const struct {
    size_t size;
    bool answered;  // the name lies within the limit
    bool longer;
  } cases[] = {{kLimit, true, false},      {kLimit - 1, true, false}, {5, true, false},
               {kLimit + 1, true, true},   // only the last LF is past the limit
               {kLimit + 5, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    FreqBox box;
    box.WriteControl();
    // Blank lines up to the one name, which ends the list: only a whole read finds it.
    std::string list(c.size - 5, '\n');
    list += "FAQ\r\n";
    box.Request(list);
    FreqResult r = box.Run();
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(box.Listed().size(), c.answered ? 1u : 0u) << r.log;
    EXPECT_EQ(CountLines(r.log, "the request list is longer than 1048576 bytes"),
              c.longer ? 1 : 0)
        << r.log;
  }
}

}  // namespace
