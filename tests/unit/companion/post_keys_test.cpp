// quorin-post's keys and the rule for their values, shared with the checker.
#include "companion/post_keys.h"

#include <gtest/gtest.h>

namespace {

// POST is the beginning of both POSTPATH and POSTSIZE. Were it tried first, "POSTPATH /srv/post"
// would come back as kPost with the rest of the word in its value.
TEST(PostKeys, ALongerKeyIsFoundBeforeTheOneItBeginsWith) {
  struct Case {
    const char* line;
    PostSettingKey key;
    const char* value;
  } cases[] = {
      {"POSTPATH /srv/post", PostSettingKey::kPostPath, "/srv/post"},
      {"  postsize 2048", PostSettingKey::kPostSize, "2048"},
      {"POST rules 1 S general rules", PostSettingKey::kPost, "rules 1 S general rules"},
      {"Origin Harbour Light", PostSettingKey::kOrigin, "Harbour Light"},
      {"POST=rules 1 F", PostSettingKey::kPost, "rules 1 F"},
      {"; POST x 1 F", PostSettingKey::kNone, ""},
      {"ROBOTNAME FAQ", PostSettingKey::kNone, ""},
  };
  for (const Case& c : cases) {
    ShortText value;
    EXPECT_EQ(FindPostSettingKey(MakeText(c.line), &value), c.key) << c.line;
    // Where no key is found, only kNone is promised; what is left in value is not checked.
    if (c.key != PostSettingKey::kNone) {
      EXPECT_EQ(std::string(value.chars, value.length), c.value) << c.line;
    }
  }
}

TEST(PostLines, AreaDayAndWhatOrWhyNot) {
  // PostLineKey leaves the day out and ignores case: "a 28 L Mail" and "a Mon l mail" both give "A
  // L MAIL", so the same post on two days has one key. Days run from 1 to 28 or are three-letter
  // weekdays. F takes nothing after it, while L with no word and S with only one are refused.
  struct Case {
    std::string value;
    bool taken;
    const char* key;  // when taken
    const char* when;
  } cases[] = {
      {"rules 1 S general rules", true, "RULES S GENERAL RULES", "1"},
      {"FIDO.NEWS-1_! sun F", true, "FIDO.NEWS-1_! F", "SUN"},
      {"a 28 L Mail", true, "A L MAIL", "28"},
      {"a Mon l mail", true, "A L MAIL", "MON"},
      {"a 29 F", false, "", ""},     // not in every month
      {"a 0 F", false, "", ""},
      {"a 001 F", false, "", ""},
      {"a monday F", false, "", ""},
      {"a/b 1 F", false, "", ""},    // not one word of the tag's characters
      {std::string(36, 'a') + " 1 F", false, "", ""},
      {"a 1 F extra", false, "", ""},
      {"a 1 L", false, "", ""},
      {"a 1 S list", false, "", ""},
      {"a 1 X list", false, "", ""},
      {"a 1", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    PostLine line;
    // A null return means the line was taken; otherwise the pointer is the text of the reason.
    const char* fault = ReadPostLine(c.value, &line);
    EXPECT_EQ(fault == nullptr, c.taken) << c.value;
    // The second condition keeps an unfilled line from being examined when a good value is wrongly
    // refused, which the expectation above has already reported.
    if (c.taken && fault == nullptr) {
      EXPECT_EQ(PostLineKey(line), c.key);
      EXPECT_EQ(PostWhenText(line.when), c.when);
    }
  }
}

TEST(PostSettingValues, PathSizeAndOriginByTheirRules) {
  // One function checks every key, so each call passes both outputs, though a size key has a use
  // only for size and a path or origin for neither.
  size_t size = 0;
  PostLine line;
  EXPECT_EQ(PostSettingFault(PostSettingKey::kPostPath, " /srv/post/ ", &size, &line), nullptr);
  EXPECT_NE(PostSettingFault(PostSettingKey::kPostPath, "post/", &size, &line), nullptr);
  EXPECT_NE(PostSettingFault(PostSettingKey::kPostPath, "", &size, &line), nullptr);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01b" would
  // be the single character 1B.
  EXPECT_NE(PostSettingFault(PostSettingKey::kPostPath, "/a\x01" "b", &size, &line), nullptr);
  EXPECT_EQ(PostSettingFault(PostSettingKey::kPostSize, "1024", &size, &line), nullptr);
  EXPECT_EQ(size, 1024u);
  EXPECT_EQ(PostSettingFault(PostSettingKey::kPostSize, "65536", &size, &line), nullptr);
  // These lie just outside both limits of 1024 and 65536, or are not plain digits: a suffix, a
  // sign or nothing at all.
  for (const char* bad : {"1023", "65537", "", "16k", "-2048", "100000"}) {
    EXPECT_NE(PostSettingFault(PostSettingKey::kPostSize, bad, &size, &line), nullptr) << bad;
  }
  EXPECT_EQ(PostSettingFault(PostSettingKey::kOrigin, std::string(50, 'o'), &size, &line), nullptr);
  EXPECT_NE(PostSettingFault(PostSettingKey::kOrigin, std::string(51, 'o'), &size, &line), nullptr);
  EXPECT_NE(PostSettingFault(PostSettingKey::kOrigin, "a\tb", &size, &line), nullptr);
}

}  // namespace
