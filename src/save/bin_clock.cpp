/*
 * Caches the date texts and the second count at which the current day starts, rebuilding them only
 * when a count falls outside that day, and writes each bin's time of day digit by digit.
 */
#include "save/bin_clock.h"

#include "model/checked_math.h"
#include "model/time_texts.h"

namespace {

constexpr std::int64_t kDaySeconds = 86400;

void TwoDigits(char* out, std::int64_t value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void BinClock::NewDay(std::int64_t seconds) {
  const DateTimeTexts texts = SplitSeconds2String(seconds);
  date_ = texts.date;
  const std::string legacy = LegacyDateTime(seconds);
  // Drops the last six characters, the hhmmss time, keeping only the date part.
  legacy_ = legacy.substr(0, legacy.size() - 6);
  // The time text is always hh:mm:ss; the day starts that many seconds earlier.
  const std::string& t = texts.time;
  // Example: 09:07:00 gives 9 x 3600 + 7 x 60 + 0 = 32820 seconds into the day.
  const std::int64_t ofDay = ((t[0] - '0') * 10 + (t[1] - '0')) * 3600 + ((t[3] - '0') * 10 + (t[4] - '0')) * 60 +
                             (t[6] - '0') * 10 + (t[7] - '0');
  dayStart_ = SaturatingSubtract(seconds, ofDay);
  valid_ = true;
}

bool BinClock::Set(std::int64_t seconds) {
  // A count before the cached day start, or a full day or more after it, needs new date texts.
  const bool newDay = !valid_ || seconds < dayStart_ || SaturatingSubtract(seconds, dayStart_) >= kDaySeconds;
  if (newDay) NewDay(seconds);
  const std::int64_t ofDay = seconds - dayStart_;  // within one day now
  const std::int64_t hours = ofDay / 3600;
  const std::int64_t minutes = ofDay / 60 % 60;
  const std::int64_t secs = ofDay % 60;
  TwoDigits(time_, hours);
  time_[2] = ':';
  TwoDigits(time_ + 3, minutes);
  time_[5] = ':';
  TwoDigits(time_ + 6, secs);
  TwoDigits(legacyTime_, hours);
  TwoDigits(legacyTime_ + 2, minutes);
  TwoDigits(legacyTime_ + 4, secs);
  return newDay;
}
