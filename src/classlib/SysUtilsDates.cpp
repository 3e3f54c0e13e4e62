// Dates and the clock.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "classlib/SysUtils.h"
#include "classlib/SysUtilsInternal.h"

using sysutils_detail::AsciiLower;

// =============================================================================================
// Dates and the clock

namespace {

// Reads the local wall clock for Now and the monotonic clock for TickCount; gClock falls back to
// this source whenever no other one is set.
class TSystemClock : public TClockSource {
 public:
  TDateTime Now() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The milliseconds since the epoch, modulo 1000, are the milliseconds within the second that
    // tm already holds.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // std::min caps a leap second's 60 at 59, because TryEncodeTime refuses seconds above 59 and
    // EncodeTime would then throw.
    return EncodeDate(static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1),
                      static_cast<Word>(tm.tm_mday)) +
           EncodeTime(static_cast<Word>(tm.tm_hour), static_cast<Word>(tm.tm_min),
                      static_cast<Word>(std::min(tm.tm_sec, 59)), static_cast<Word>(ms));
  }
  // The coarse monotonic clock (a few ms' grain, finer than the 10-16 ms the tick count has
  // always had) costs a tenth of the precise one; the run reads it once or twice an iteration.
  Cardinal TickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // The 64-bit millisecond count is cut to Cardinal, so the tick count wraps around once it
    // passes Cardinal's range.
    return static_cast<Cardinal>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
  }
};

TSystemClock gSystemClock;
// Every clock function below reads through gClock, which starts at the system clock.
TClockSource* gClock = &gSystemClock;

// A whole day is 1.0 in a TDateTime, so one millisecond is 1/86400000.
constexpr int64_t kMSecsPerDay = 86400000;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;

// Counts the leap days by the Gregorian rule. Example y = 2000: p = 1999, so 1999*365 + 499 - 19 +
// 4 = 730119.
int64_t DaysBeforeYear(int64_t y) {  // days from 0001-01-01 to the first day of year y
  const int64_t p = y - 1;
  return p * 365 + p / 4 - p / 100 + p / 400;
}

// Cumulative days before each month: row 0 for a common year, row 1 for a leap year. Entry 12 is
// the length of the year, which DaysInAMonth needs for December.
constexpr Word kDaysBeforeMonth[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                          {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Splits a date-time into whole days (sign included) and milliseconds of the day, rounding to
// the nearest millisecond first.
void SplitDateTime(TDateTime v, int64_t& days, int64_t& msOfDay) {
  // Works on the absolute value, so a negative date-time keeps a positive time of day. For -1.25,
  // total is 108000000, days is 1 and then -1, and msOfDay is 21600000 (06:00). Rounding first
  // means 0.99999999999 becomes the next day, not 23:59:59.999.
  const int64_t total = static_cast<int64_t>(std::nearbyint(std::fabs(v) * static_cast<double>(kMSecsPerDay)));
  days = total / kMSecsPerDay;
  msOfDay = total % kMSecsPerDay;
  if (v < 0) days = -days;
}

}  // namespace

// Moves the tick count and the date-time together by the same interval; for example, 43200000 ms
// adds 0.5 to now_.
void TManualClock::Advance(Cardinal Milliseconds) {
  ticks_ += Milliseconds;
  now_ += static_cast<double>(Milliseconds) / static_cast<double>(kMSecsPerDay);
}

// A null Source restores the system clock. The source is not owned here, so it must outlive its
// use as the clock.
void SetClockSource(TClockSource* Source) { gClock = Source ? Source : &gSystemClock; }
TClockSource* GetClockSource() { return gClock; }

TDateTime Now() { return gClock->Now(); }
// std::trunc cuts toward zero, so for a negative Now, Date moves toward day zero and Time returns
// a negative fraction.
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
  TDateTime n = Now();
  return n - std::trunc(n);
}
Cardinal GetTickCount() { return gClock->TickCount(); }

// 1900 is not a leap year (divisible by 100 but not by 400); 2000 is.
bool IsLeapYear(Word Year) { return (Year % 4 == 0) && ((Year % 100 != 0) || (Year % 400 == 0)); }

// An out-of-range month gives 0 rather than an error. Otherwise the result is the difference of
// neighbouring entries: February of a leap year is 60 - 31 = 29.
Word DaysInAMonth(Word Year, Word Month) {
  if (Month < 1 || Month > 12) return 0;
  const auto& t = kDaysBeforeMonth[IsLeapYear(Year) ? 1 : 0];
  return static_cast<Word>(t[Month] - t[Month - 1]);
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Result) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
  // Day 1 is 0001-01-01, and subtracting kDateDelta puts 1899-12-30 at 0. Example 2000-01-01:
  // 730119 + 0 + 1 - 693594 = 36526.
  const int64_t days =
      DaysBeforeYear(Year) + kDaysBeforeMonth[IsLeapYear(Year) ? 1 : 0][Month - 1] + Day - kDateDelta;
  Result = static_cast<TDateTime>(days);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Result) {
  if (Hour > 23 || Min > 59 || Sec > 59 || MSec > 999) return false;
  // Example: 12:30:00.000 is 45000000 ms, which is 0.5208333 of a day.
  Result = static_cast<double>((Hour * 3600000LL) + (Min * 60000LL) + (Sec * 1000LL) + MSec) /
           static_cast<double>(kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) throw EConvertError("Invalid argument to time encode");
  return r;
}

void DecodeDate(TDateTime Value, Word& Year, Word& Month, Word& Day) {
  int64_t days, ms;
  SplitDateTime(Value, days, ms);
  // A value before 0001-01-01 gives d <= 0 and decodes to all zeros instead of throwing.
  int64_t d = days + kDateDelta;  // 1 = 0001-01-01
  if (d <= 0) {
    Year = Month = Day = 0;
    return;
  }
  // Find the year by estimate and correction, then the month from the table.
  int64_t y = (d * 400) / 146097 + 1;
  while (DaysBeforeYear(y) >= d) --y;
  while (DaysBeforeYear(y + 1) < d) ++y;
  // The estimate uses 146097 days per 400 years, and the two loops correct it by a year either
  // way. For d = 730120 it gives 2000; DaysBeforeYear(2000) = 730119 then makes this day 1 of that
  // year.
  int64_t dayOfYear = d - DaysBeforeYear(y);  // 1-based
  const auto& t = kDaysBeforeMonth[IsLeapYear(static_cast<Word>(y)) ? 1 : 0];
  // The month loop stops at the first month whose cumulative end reaches dayOfYear; Day is what
  // remains past the month before it.
  int m = 1;
  while (m < 12 && t[m] < dayOfYear) ++m;
  Year = static_cast<Word>(y);
  Month = static_cast<Word>(m);
  Day = static_cast<Word>(dayOfYear - t[m - 1]);
}

void DecodeTime(TDateTime Value, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  int64_t days, ms;
  SplitDateTime(Value, days, ms);
  // Only msOfDay is used, so a date-time and its negation decode to the same time.
  Hour = static_cast<Word>(ms / 3600000);
  Min = static_cast<Word>(ms / 60000 % 60);
  Sec = static_cast<Word>(ms / 1000 % 60);
  MSec = static_cast<Word>(ms % 1000);
}

Word DayOfWeek(TDateTime Value) {
  int64_t days, ms;
  SplitDateTime(Value, days, ms);
  // 1899-12-30 was a Saturday (7).
  int64_t r = ((days + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<Word>(r + 1);
}

namespace {

// Only values below 10 get a leading zero. Every caller passes a nonnegative value, and the year
// arrives as year % 100.
String Pad2(int v) {
  String text = v < 10 ? "0" : "";
  text += std::to_string(v);
  return text;
}

// Writes v into out by pattern, handling one run of a specifier letter at a time. depth counts
// nested expansions through the settings' formats (c, ddddd, dddddd, t, tt) and stops them at 2,
// so a format that names itself cannot recurse without end.
void AppendDateTime(String& out, const String& pat, TDateTime v, const TFormatSettings& fs, int depth) {
  Word year, month, day, hour, minute, sec, msec;
  DecodeDate(v, year, month, day);
  DecodeTime(v, hour, minute, sec, msec);
  bool lastWasHour = false;
  const size_t n = pat.size();
  // Returns '\0' past the end, so look-ahead needs no bounds check.
  auto lowerAt = [&](size_t k) { return k < n ? AsciiLower(pat[k]) : '\0'; };
  auto startsWithCI = [&](size_t k, const char* w) {
    size_t len = std::strlen(w);
    return k + len <= n && SameText(pat.substr(k, len), w);
  };
  // 12-hour clock when an am/pm specifier follows an hour specifier.
  auto twelveHourAfter = [&](size_t k) {
    // Scans from after the hour run. An am/pm form found before the next h makes this hour a
    // 12-hour one, as in "h:nn am/pm".
    for (size_t j = k; j < n; ++j) {
      if (startsWithCI(j, "am/pm") || startsWithCI(j, "a/p") || startsWithCI(j, "ampm")) return true;
      if (lowerAt(j) == 'h') return false;
    }
    return false;
  };
  size_t i = 0;
  while (i < n) {
    const char c = pat[i];
    const char lc = AsciiLower(c);
    // No specifier but the year's is longer than six letters: a longer run is cut there and the
    // rest starts the next one, so a long run of one character is not scanned again at each step.
    const size_t longest = lc == 'y' ? n : 6;
    // run counts equal letters without regard to case. The cases below may shorten it, and i
    // advances by the final value.
    size_t run = 1;
    while (run < longest && i + run < n && AsciiLower(pat[i + run]) == lc) ++run;
    // "m" means minutes when the letter before it (separators aside) was an hour.
    const bool minutes = lc == 'm' && lastWasHour;
    // Only letters reset lastWasHour, so the mm of "hh:mm" still means minutes across the
    // separator.
    if (lc >= 'a' && lc <= 'z') lastWasHour = lc == 'h';
    switch (lc) {
      case '"':
      case '\'': {
        // Quoted text is copied verbatim. An unclosed quote copies the rest of the pattern, and i
        // = j + 1 then ends the loop.
        size_t j = i + 1;
        while (j < n && pat[j] != c) out += pat[j++];
        i = j + 1;
        continue;
      }
      case 'c':
        if (depth < 2) {
          AppendDateTime(out, fs.ShortDateFormat, v, fs, depth + 1);
          // The time is added only when it is not exactly midnight, so a pure date prints as the
          // date alone.
          if (hour || minute || sec || msec) {
            out += ' ';
            AppendDateTime(out, fs.LongTimeFormat, v, fs, depth + 1);
          }
        }
        // c consumes a single letter, so "cc" expands twice.
        i += 1;
        continue;
      case 'y':
        // One or two y's give two digits; three or more give the full year, so "yyy" prints 2024.
        out += run <= 2 ? Pad2(year % 100) : std::to_string(year);
        break;
      case 'm':
        // Three or more m's always give a month name, even after an hour.
        if (minutes && run <= 2) {
          out += run == 1 ? std::to_string(minute) : Pad2(minute);
        } else if (run == 1) {
          out += std::to_string(month);
        } else if (run == 2) {
          out += Pad2(month);
        } else if (run == 3) {
          out += fs.ShortMonthNames[month - 1];
        } else {
          // Five or more m's print the long name for four letters and leave the rest to the next
          // run, so "mmmmm" gives the long name followed by the month number.
          run = std::min<size_t>(run, 4);
          out += fs.LongMonthNames[month - 1];
        }
        break;
      case 'd':
        if (run == 1) out += std::to_string(day);
        else if (run == 2) out += Pad2(day);
        else if (run == 3) out += fs.ShortDayNames[DayOfWeek(v) - 1];
        else if (run == 4) out += fs.LongDayNames[DayOfWeek(v) - 1];
        else if (run == 5) {
          if (depth < 2) AppendDateTime(out, fs.ShortDateFormat, v, fs, depth + 1);
        } else {
          // The same cap applies here: seven d's give the long date followed by the day number.
          run = std::min<size_t>(run, 6);
          if (depth < 2) AppendDateTime(out, fs.LongDateFormat, v, fs, depth + 1);
        }
        break;
      case 'h': {
        run = std::min<size_t>(run, 2);
        int h = hour;
        // In 12-hour form, hour 0 prints as 12 and hour 13 prints as 1.
        if (twelveHourAfter(i + run)) {
          h = hour % 12;
          if (h == 0) h = 12;
        }
        out += run == 1 ? std::to_string(h) : Pad2(h);
        break;
      }
      case 'n':
        run = std::min<size_t>(run, 2);
        out += run == 1 ? std::to_string(minute) : Pad2(minute);
        break;
      case 's':
        run = std::min<size_t>(run, 2);
        out += run == 1 ? std::to_string(sec) : Pad2(sec);
        break;
      case 'z': {
        String z = std::to_string(msec);
        // One or two z's print msec unpadded; three or more print exactly three digits. msec 7
        // gives "7" or "007".
        if (run >= 3) {
          run = 3;
          z.insert(0, 3 - z.size(), '0');
        }
        out += z;
        break;
      }
      case 't':
        run = std::min<size_t>(run, 2);
        if (depth < 2) AppendDateTime(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, v, fs, depth + 1);
        break;
      case 'a':
        if (startsWithCI(i, "am/pm")) {
          // Copies the pattern's own "am" or "pm" letters, keeping their case; "a/p" likewise
          // picks the letter before or after its slash.
          String w = pat.substr(hour >= 12 ? i + 3 : i, 2);
          out += w;
          run = 5;
        } else if (startsWithCI(i, "a/p")) {
          out += pat[hour >= 12 ? i + 2 : i];
          run = 3;
        } else if (startsWithCI(i, "ampm")) {
          out += hour >= 12 ? fs.TimePMString : fs.TimeAMString;
          run = 4;
        } else {
          // An a that starts none of these forms is plain text.
          out += c;
          run = 1;
        }
        break;
      case '/':
        // Separators come from the settings, not from the pattern.
        out += fs.DateSeparator;
        run = 1;
        break;
      case ':':
        out += fs.TimeSeparator;
        run = 1;
        break;
      default:
        out += c;
        run = 1;
    }
    i += run;
  }
}

}  // namespace

// EncodeDate(9999,12,31) is 2958465, so the upper bound admits the whole of that day. Because the
// test is negated, NaN fails both comparisons and also throws.
String FormatDateTime(const String& Pattern, TDateTime Value, const TFormatSettings& Settings) {
  // 0001-01-01 .. 9999-12-31 23:59:59.999
  if (!(Value > -693594.0 && Value < 2958466.0)) throw EConvertError("Invalid argument to date encode");
  String out;
  // An empty pattern formats as "c".
  AppendDateTime(out, Pattern.empty() ? String("c") : Pattern, Value, Settings, 0);
  return out;
}

String FormatDateTime(const String& Pattern, TDateTime Value) {
  return FormatDateTime(Pattern, Value, FormatSettings);
}

String DateToStr(TDateTime Value) { return FormatDateTime("ddddd", Value); }
String TimeToStr(TDateTime Value) { return FormatDateTime("tt", Value); }
String DateTimeToStr(TDateTime Value) { return FormatDateTime("c", Value); }

