// When a POST line is due: by its day of the month or of the week and the date of its last
// posting. Dates are days of the civil calendar; no clock is read here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "companion/post_keys.h"

struct PostDate {
  int year = 0, month = 0, day = 0;  // month 1 to 12; all 0 for none
  bool none() const { return year == 0; }
};

// Days since 1970-01-01, and back.
int64_t DayNumber(const PostDate& date);
PostDate DateOfDay(int64_t day);
// 0 for Monday to 6 for Sunday.
int WeekDay(const PostDate& date);

// "2027-01-03"; and read back (false when the text is no such date).
std::string DateText(const PostDate& date);
bool ReadDate(std::string_view text, PostDate* date);

// The latest day on or before today that is the line's day: this month's (or week's) when it
// has come, else the one before.
PostDate LastOccasion(const PostWhen& when, const PostDate& today);
// The first day after today that is the line's day.
PostDate NextOccasion(const PostWhen& when, const PostDate& today);

// Due when its last occasion has come and it was not posted on or after that day. A line never
// posted waits for its day in the current month (or week), so a line added on the 3rd for the
// 1st first posts next month; one posted before posts at the next run after an occasion it
// missed, so a node that was down on the 1st posts on the 2nd.
bool IsDue(const PostWhen& when, const PostDate& lastPosted, const PostDate& today);
// The day a run posts it next: today when it is due, else its next occasion.
PostDate NextDue(const PostWhen& when, const PostDate& lastPosted, const PostDate& today);
