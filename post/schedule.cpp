// The calendar arithmetic of quorin-post's schedule (days from the civil date, proleptic
// Gregorian).
#include "post/schedule.h"

#include <cstdio>

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kThursday = 3;  // 1970-01-01

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool SamePeriod(const PostWhen& when, const PostDate& a, const PostDate& b) {
  if (!when.weekly) return a.year == b.year && a.month == b.month;
  int64_t mondayA = DayNumber(a) - WeekDay(a);
  int64_t mondayB = DayNumber(b) - WeekDay(b);
  return mondayA == mondayB;
}

}  // namespace

// The days-from-civil algorithm: years counted from March, so the leap day ends the year.
int64_t DayNumber(const PostDate& d) {
  int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (d.month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

PostDate DateOfDay(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int WeekDay(const PostDate& date) {
  int64_t days = DayNumber(date) + kThursday;
  return static_cast<int>(((days % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek);
}

std::string DateText(const PostDate& date) {
  char text[16];
  snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100,
           date.day % 100);
  return text;
}

bool ReadDate(std::string_view text, PostDate* date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  if (parts[0] < 1970 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
      parts[2] > DaysInMonth(parts[0], parts[1])) {
    return false;
  }
  *date = {parts[0], parts[1], parts[2]};
  return true;
}

PostDate LastOccasion(const PostWhen& when, const PostDate& today) {
  if (when.weekly) {
    int back = (WeekDay(today) - when.day + kDaysPerWeek) % kDaysPerWeek;
    return DateOfDay(DayNumber(today) - back);
  }
  if (today.day >= when.day) return {today.year, today.month, when.day};
  if (today.month == 1) return {today.year - 1, 12, when.day};
  return {today.year, today.month - 1, when.day};
}

PostDate NextOccasion(const PostWhen& when, const PostDate& today) {
  if (when.weekly) {
    int ahead = (when.day - WeekDay(today) + kDaysPerWeek) % kDaysPerWeek;
    return DateOfDay(DayNumber(today) + (ahead == 0 ? kDaysPerWeek : ahead));
  }
  if (today.day < when.day) return {today.year, today.month, when.day};
  if (today.month == 12) return {today.year + 1, 1, when.day};
  return {today.year, today.month + 1, when.day};
}

bool IsDue(const PostWhen& when, const PostDate& lastPosted, const PostDate& today) {
  PostDate occasion = LastOccasion(when, today);
  if (lastPosted.none()) return SamePeriod(when, occasion, today);
  return DayNumber(lastPosted) < DayNumber(occasion);
}

PostDate NextDue(const PostWhen& when, const PostDate& lastPosted, const PostDate& today) {
  return IsDue(when, lastPosted, today) ? today : NextOccasion(when, today);
}
