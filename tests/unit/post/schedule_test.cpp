// The schedule: the calendar, and which POST line a run posts by its day and last posting.
#include "post/schedule.h"

#include <gtest/gtest.h>

namespace {

PostDate D(int y, int m, int d) { return {y, m, d}; }
PostWhen Monthly(int day) { return {false, day}; }
PostWhen Weekly(int day) { return {true, day}; }
constexpr int kMon = 0, kSun = 6;

TEST(PostCalendar, DaysAndWeekDaysRoundTripOverLeapYearsAndCenturies) {
  EXPECT_EQ(DayNumber(D(1970, 1, 1)), 0);
  EXPECT_EQ(WeekDay(D(1970, 1, 1)), 3);   // a Thursday
  EXPECT_EQ(WeekDay(D(2027, 1, 3)), kSun);
  EXPECT_EQ(DayNumber(D(2024, 3, 1)) - DayNumber(D(2024, 2, 28)), 2);
  EXPECT_EQ(DayNumber(D(2100, 3, 1)) - DayNumber(D(2100, 2, 28)), 1);
  EXPECT_EQ(DayNumber(D(2000, 3, 1)) - DayNumber(D(2000, 2, 28)), 2);
  for (int64_t day = 0; day < 200000; day += 37) {
    PostDate d = DateOfDay(day);
    ASSERT_EQ(DayNumber(d), day);
    PostDate back;
    ASSERT_TRUE(ReadDate(DateText(d), &back));
    ASSERT_EQ(DayNumber(back), day);
  }
  PostDate ignored;
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-01", "1969-12-31", "2027-01-0x",
                          "", "2027-01-010"}) {
    EXPECT_FALSE(ReadDate(bad, &ignored)) << bad;
  }
  EXPECT_TRUE(ReadDate("2024-02-29", &ignored));
}

struct DueCase {
  PostWhen when;
  PostDate last;   // none: never posted
  PostDate today;
  bool due;
  PostDate next;
};

TEST(PostSchedule, DueWhenItsDayHasComeAndItWasNotPostedSince) {
  const DueCase cases[] = {
      // Monthly: on the day, late after a day missed, not twice in a month.
      {Monthly(1), {}, D(2027, 1, 1), true, D(2027, 1, 1)},
      {Monthly(1), {}, D(2027, 1, 2), true, D(2027, 1, 2)},
      {Monthly(1), D(2027, 1, 1), D(2027, 1, 2), false, D(2027, 2, 1)},
      {Monthly(1), D(2026, 12, 1), D(2027, 1, 2), true, D(2027, 1, 2)},
      {Monthly(15), {}, D(2027, 1, 3), false, D(2027, 1, 15)},
      // Down from the 28th to the end of the month: posted on the 1st, not lost.
      {Monthly(28), D(2026, 11, 28), D(2027, 1, 1), true, D(2027, 1, 1)},
      // Never posted and its day was last month: waits for this month's.
      {Monthly(28), {}, D(2027, 1, 1), false, D(2027, 1, 28)},
      // Posted out of turn (--now) before its day: still posted on its day.
      {Monthly(15), D(2027, 1, 2), D(2027, 1, 15), true, D(2027, 1, 15)},
      {Monthly(15), D(2027, 1, 15), D(2027, 1, 31), false, D(2027, 2, 15)},
      {Monthly(1), D(2027, 12, 1), D(2027, 12, 31), false, D(2028, 1, 1)},
      // A clock that went back: the posting of a later date counts.
      {Monthly(1), D(2027, 3, 1), D(2027, 2, 1), false, D(2027, 3, 1)},
      // Weekly, weeks from Monday: 2027-01-03 is a Sunday.
      {Weekly(kSun), {}, D(2027, 1, 3), true, D(2027, 1, 3)},
      {Weekly(kSun), D(2027, 1, 3), D(2027, 1, 4), false, D(2027, 1, 10)},
      {Weekly(kSun), D(2026, 12, 27), D(2027, 1, 4), true, D(2027, 1, 4)},
      {Weekly(kMon), {}, D(2027, 1, 3), true, D(2027, 1, 3)},
      {Weekly(kSun), {}, D(2027, 1, 4), false, D(2027, 1, 10)},
      {Weekly(kMon), D(2027, 1, 4), D(2027, 1, 10), false, D(2027, 1, 11)},
  };
  for (const DueCase& c : cases) {
    std::string what = (c.when.weekly ? "weekly " : "monthly ") + std::to_string(c.when.day) +
                       " last " + (c.last.none() ? "never" : DateText(c.last)) + " today " +
                       DateText(c.today);
    EXPECT_EQ(IsDue(c.when, c.last, c.today), c.due) << what;
    EXPECT_EQ(DateText(NextDue(c.when, c.last, c.today)), DateText(c.next)) << what;
  }
}

}  // namespace
