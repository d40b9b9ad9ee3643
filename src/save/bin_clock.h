#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The date and time texts of bin ends, as Seconds2String and LegacyDateTime give them,
// converted once per day: consecutive bins mostly share their day, so only the time of day
// is formatted per bin.
class BinClock {
 public:
  // Moves to a second count; true when the date texts changed (or were made for the first time).
  bool Set(std::int64_t seconds);

  std::string_view Date() const { return date_; }                   // "5 Mar 24"
  std::string_view Time() const { return {time_, 8}; }              // "09:07:00"
  std::string_view LegacyDate() const { return legacy_; }           // "20240305 " (up to the time)
  std::string_view LegacyTime() const { return {legacyTime_, 6}; }  // "090700"

 private:
  void NewDay(std::int64_t seconds);

  bool valid_ = false;
  std::int64_t dayStart_ = 0;
  std::string date_;
  std::string legacy_;
  char time_[8] = {};
  char legacyTime_[6] = {};
};
