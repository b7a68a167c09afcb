// The netmail folder: which names are messages, their order over passes of bounded size, and
// the first free number.
#include "robot/mail_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A filter that keeps each entry, for the tests that look only at order, ceiling or errors.
bool All(const MessageEntry&) { return true; }

TEST(MessageNames, DecimalNumberAndMsgInAnyCase) {
  // Leading zeros are allowed, so 007.msg and 7.msg share the number 7. The largest number taken
  // is 4294967294, one below the 32-bit maximum; longer numbers give no value instead of wrapping
  // round.
  const struct {
    const char* name;
    std::optional<uint32_t> number;
  } cases[] = {
      {"1.msg", 1},          {"42.MSG", 42},        {"7.Msg", 7},         {"007.msg", 7},
      {"0.msg", 0},          {"4294967294.msg", 4294967294u},
      {"4294967295.msg", std::nullopt},           {"99999999999.msg", std::nullopt},
      {".msg", std::nullopt}, {"a1.msg", std::nullopt}, {"1.msgx", std::nullopt},
      {"1.ms", std::nullopt}, {"-1.msg", std::nullopt}, {"1 .msg", std::nullopt},
      {"quorin-robot.lock", std::nullopt}, {".quorin-robot.12.tmp", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageNumber(c.name), c.number) << c.name;
}

FolderLister Listing(const std::vector<std::string>& names) {
  // The names are captured by value, so the lister outlives its argument and gives the same
  // listing on each pass. 5.msg alone is reported with false, as a name known not to be a file,
  // and the returned 0 means no error.
  return [names](const std::function<void(const char*, bool)>& each) {
    for (const std::string& n : names) each(n.c_str(), n != "5.msg");
    return 0;
  };
}

// Walks the whole folder in passes, as a caller of NextBatch would: the last entry of one batch is
// the starting point of the next.
std::vector<std::string> AllInOrder(const FolderLister& list, size_t batch, uint32_t ceiling,
                                    int* passes) {
  std::vector<std::string> names;
  std::optional<MessageEntry> after;
  *passes = 0;
  for (;;) {
    BatchResult r = NextBatch(list, after, ceiling, batch, [](const MessageEntry&) { return true; });
    ++*passes;
    for (const MessageEntry& e : r.entries) names.push_back(e.name);
    if (!r.more) break;
    // The cursor is the whole entry, not only its number, because a batch may end between two
    // names of the same number. It needs more to mean that entries is not empty, since back() on
    // an empty vector is undefined.
    after = r.entries.back();
  }
  return names;
}

TEST(MessageOrder, IncreasingNumbersInBatchesWhateverTheFolderOrder) {
  FolderLister list = Listing({"10.msg", "2.msg", "readme", "1.msg", "07.msg", "7.msg", "3.MSG",
                               "100.msg", "5.msg", "7.MSG"});
  // Order is by number, then by the bytes of the name: the three names with number 7 sort as
  // 07.msg, 7.MSG, 7.msg, because '0' comes before '7' and 'M' before 'm'. "readme" has no number
  // and drops out.
  const std::vector<std::string> expected = {"1.msg", "2.msg", "3.MSG", "5.msg", "07.msg",
                                             "7.MSG", "7.msg", "10.msg", "100.msg"};
  for (size_t batch : {1u, 2u, 3u, 100u}) {
    int passes = 0;
    EXPECT_EQ(AllInOrder(list, batch, UINT32_MAX, &passes), expected) << batch;
    // A pass that does not fill its batch is the last.
    EXPECT_EQ(passes, static_cast<int>(expected.size() / batch) + 1);
  }
  int passes = 0;
  // The ceiling is inclusive and works on the number, so all three names with number 7 are still
  // given.
  EXPECT_EQ(AllInOrder(list, 2, 7, &passes),
            (std::vector<std::string>{"1.msg", "2.msg", "3.MSG", "5.msg", "07.msg", "7.MSG",
                                      "7.msg"}));
}

TEST(MessageOrder, ThePassReportsTheHighestNumberAndTheHighWaterFile) {
  BatchResult r = NextBatch(Listing({"12.msg", "1.MSG", "1.msg", "3.msg", "x.msg"}),
                            std::nullopt, 2, 10, All);
  // The ceiling of 2 limits the entries but not highest, which still sees 12.
  EXPECT_EQ(r.highest, 12u);
  // 1.MSG is listed earlier and has the same number, yet the lower-case name is the one reported.
  EXPECT_EQ(r.firstName, "1.msg");
  ASSERT_EQ(r.entries.size(), 2u);  // 1.MSG and 1.msg; 3 and 12 lie above the ceiling
  EXPECT_EQ(r.entries[0].Name(), "1.MSG");
  BatchResult none = NextBatch(Listing({"readme"}), std::nullopt, UINT32_MAX, 10, All);
  EXPECT_EQ(none.highest, 0u);
  EXPECT_TRUE(none.firstName.empty());
  EXPECT_TRUE(none.entries.empty());
}

TEST(MessageOrder, TheFolderSaysWhichNamesAreNoFiles) {
  // A name said to be no file is still returned, only with maybeFile false; what to do with it is
  // left to the caller.
  BatchResult r = NextBatch(Listing({"5.msg", "6.msg"}), std::nullopt, UINT32_MAX, 10, All);
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_FALSE(r.entries[0].maybeFile);
  EXPECT_TRUE(r.entries[1].maybeFile);
}

TEST(MessageOrder, AListingErrorIsReported) {
  // 13 is an arbitrary code: the test only wants the lister's value handed on unchanged.
  FolderLister failing = [](const std::function<void(const char*, bool)>&) { return 13; };
  EXPECT_EQ(NextBatch(failing, std::nullopt, UINT32_MAX, 10, All).error, 13);
}

TEST(MessageOrder, OnlyWhatTheFilterKeepsIsHeldAndEachIsAskedAboutOnceAPass) {
  std::vector<std::string> names;
  for (int i = 1; i <= 50; ++i) names.push_back(std::to_string(i) + ".msg");
  FolderLister list = Listing(names);
  std::map<uint32_t, int> asked;
  // The filter also counts how often it is asked about each number. Odd numbers are refused and
  // must not take up room in a batch.
  auto evenOnly = [&](const MessageEntry& e) {
    ++asked[e.number];
    return e.number % 2 == 0;
  };
  std::vector<uint32_t> got;
  std::optional<MessageEntry> after;
  int passes = 0;
  for (;;) {
    BatchResult r = NextBatch(list, after, UINT32_MAX, 10, evenOnly);
    ++passes;
    EXPECT_LE(r.entries.size(), 10u);
    for (const MessageEntry& e : r.entries) got.push_back(e.number);
    if (!r.more) break;
    after = r.entries.back();
  }
  ASSERT_EQ(got.size(), 25u);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], 2 * (i + 1));
  // The 25 even numbers come as 10, 10 and 5; the short third batch ends the loop.
  EXPECT_EQ(passes, 3);
  // Later passes may ask again about a number, but at most once in each, so no count exceeds the
  // number of passes.
  for (auto [number, times] : asked) EXPECT_LE(times, passes) << number;
}

// The result is one above the larger of the two arguments, and at least 2: number 1 is not handed
// out even for an empty folder.
TEST(FreeNumbers, AboveTheHighestAndAboveTheHighWaterMark) {
  EXPECT_EQ(FirstFreeNumber(0, 0), 2u);
  EXPECT_EQ(FirstFreeNumber(1, 0), 2u);
  EXPECT_EQ(FirstFreeNumber(4, 0), 5u);
  EXPECT_EQ(FirstFreeNumber(4, 9), 10u);
  EXPECT_EQ(FirstFreeNumber(12, 9), 13u);
}

// The form is "qr", exactly six decimal digits and ".tmp". Five or seven digits, letters in place
// of digits, or more text after the extension make it a foreign name.
TEST(TempNames, TheRobotsOwnInAnyCaseAndNothingElse) {
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {"qr000001.tmp", true},   {"QR123456.TMP", true},   {"Qr000001.Tmp", true},
      {".quorin-robot.999.3.tmp", false},                 {"qr00001.tmp", false},
      {"qr0000001.tmp", false}, {"qrabcdef.tmp", false},  {"xr000001.tmp", false},
      {"qr000001.msg", false},  {"qr000001.tmpx", false}, {".quorin-robot.notes", false},
      {"quorin-robot.lock", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRobotTempName(c.name), c.ours) << c.name;
}

}  // namespace
