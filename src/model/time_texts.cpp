/*
 * Converts between second counts, where 0 is 1 Jan 2000 00:00:00, and texts such as "5 Mar 24" and
 * "hh:mm:ss". Date2Seconds reads the day, month name and two-digit year and clamps each to a range
 * before CivilSeconds counts the seconds. ToCivil inverts that count, and SplitSeconds2String,
 * Seconds2String and LegacyDateTime format its parts. GetTime reads the local clock into the same
 * count.
 */
#include "model/time_texts.h"

#include <algorithm>
#include <cstdio>

#include "model/ascii_case.h"
#include "model/number_field.h"
#include "platform/local_time.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// There are 30 years with 7 leap days from 1970 to 2000: 30 × 365 + 7 = 10957.
constexpr std::int64_t kDaysFrom1970To2000 = 10957;

// Days from 1 Jan 1970 on the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as the last months of the year before, so a leap day falls at the
  // end of a year.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // Days are counted from 1 March: March 1 gives 0, and January 1 (month + 9 = 10) gives (1530 +
  // 2) / 5 = 306.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1 Jan 1970 this is era 4 and day of era 135080, so 584388 + 135080 − 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilTime {
  std::int64_t year;
  unsigned month, day, hours, minutes, seconds;
};

// Floor division keeps negative counts on the right day (-1 is 31 Dec 1999 23:59:59).
CivilTime ToCivil(std::int64_t count) {
  std::int64_t days = count / kSecondsPerDay;
  std::int64_t rest = count % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  // This adds back the 2000 offset and the constant DaysFromCivil subtracts, then reverses its
  // steps.
  const std::int64_t z = days + kDaysFrom1970To2000 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  CivilTime civil{};
  civil.day = dayOfYear - (153 * mp + 2) / 5 + 1;
  // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
  // February of the next year, hence the + 1 for the year.
  civil.month = mp < 10 ? mp + 3 : mp - 9;
  civil.year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (civil.month <= 2);
  civil.hours = static_cast<unsigned>(rest / 3600);
  civil.minutes = static_cast<unsigned>(rest / 60 % 60);
  civil.seconds = static_cast<unsigned>(rest % 60);
  return civil;
}

// 1-based position of needle in the month run, letter case ignored; 0 when absent. An empty
// needle occurs at position 1.
std::size_t MonthRunPosition(std::string_view needle) {
  // "JanFebMar...Dec": a month text is looked up in the run of all twelve.
  static const std::string monthRun = [] {
    std::string run;
    for (const std::string_view name : kMonthNames) run.append(name);
    return run;
  }();
  // For example, "mar" is found at index 6, giving position 7.
  const std::size_t at = AsciiFindIgnoringCase(monthRun, needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Field i (0-based) of the text cut at every single blank, "-" counting as a blank.
std::string_view DateField(std::string_view text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    // Each blank or "-" ends a field, so two in a row give an empty field. A field past the last
    // cut is empty.
    const std::size_t cut = text.find_first_of(" -", start);
    if (cut == std::string_view::npos) return {};
    start = cut + 1;
  }
  const std::size_t cut = text.find_first_of(" -", start);
  return text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
}

// "00": at least two digits, a minus sign before them ((year - 2000) of -1 is "-01").
std::string TwoDigits(std::int64_t value) {
  char text[32];
  // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  std::snprintf(text, sizeof text, "%s%02llu", value < 0 ? "-" : "", static_cast<unsigned long long>(magnitude));
  return text;
}

}  // namespace

int DaysInMonth(std::int64_t year, int month) {
  const auto m = static_cast<unsigned>(std::clamp(month, 1, 12));
  const std::int64_t nextFirst = m == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, m + 1, 1);
  return static_cast<int>(nextFirst - DaysFromCivil(year, m, 1));
}

std::int64_t CivilSeconds(std::int64_t year, int month, int day, std::int64_t hours, std::int64_t minutes,
                          std::int64_t seconds) {
  const std::int64_t firstOfMonth = DaysFromCivil(year, static_cast<unsigned>(std::clamp(month, 1, 12)), 1) -
                                    kDaysFrom1970To2000;
  // Neither day nor time is range-checked; day 0 is the last day of the month before.
  return (firstOfMonth + day - 1) * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds;
}

std::int64_t Date2Seconds(std::string_view dateText) {
  const std::int64_t day = std::clamp<std::int64_t>(FieldValue(DateField(dateText, 0)), 1, 31);
  const auto monthPosition = static_cast<std::int64_t>(MonthRunPosition(DateField(dateText, 1)));
  // With three-letter names, a found name at position 1, 4, …, 34 maps to month 1 to 12. A name
  // that is not found (0) or an empty name (1) gives January.
  const std::int64_t month = std::clamp<std::int64_t>((monthPosition + 2) / 3, 1, 12);
  // The year is read as two digits from 2000: "5 Mar 24" is 2024, and anything above 68 is held at
  // 2068.
  const std::int64_t year = std::clamp<std::int64_t>(FieldValue(DateField(dateText, 2)), 0, 68) + 2000;
  return CivilSeconds(year, static_cast<int>(month), static_cast<int>(day), 0, 0, 0);
}

DateTimeTexts SplitSeconds2String(std::int64_t seconds) {
  const CivilTime civil = ToCivil(seconds);
  DateTimeTexts texts;
  texts.date = std::to_string(civil.day) + ' ' + std::string(kMonthNames[civil.month - 1]) + ' ' +
               TwoDigits(civil.year - 2000);
  char time[16];
  // Hours stay below 24 because ToCivil keeps the rest of the day within 0 to 86399.
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", civil.hours, civil.minutes, civil.seconds);
  texts.time = time;
  return texts;
}

std::string Seconds2String(std::int64_t seconds) {
  DateTimeTexts texts = SplitSeconds2String(seconds);
  // Each text is followed by a comma, giving two columns of a comma-separated line.
  return texts.date + ',' + texts.time + ',';
}

std::string LegacyDateTime(std::int64_t seconds) {
  const CivilTime civil = ToCivil(seconds);
  char text[64];
  // For example, 5 Mar 2024 14:07:09 gives "20240305 140709".
  std::snprintf(text, sizeof text, "%lld%02u%02u %02u%02u%02u", static_cast<long long>(civil.year), civil.month,
                civil.day, civil.hours, civil.minutes, civil.seconds);
  return text;
}

std::int64_t GetTime() {
  const LocalClock local = LocalClockNow();
  // An unknown clock gives 0, which is 1 Jan 2000 00:00:00 in these counts.
  if (!local.known) return 0;
  return CivilSeconds(local.year, local.month, local.day, local.hours, local.minutes, local.seconds);
}
