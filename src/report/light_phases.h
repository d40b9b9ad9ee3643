#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// The light and dark phases a report's rhythm figures are split by: a regime the user
// declared (lights on at a clock time for some hours of every day), the light controller's
// own minutes, or none known.
class LightPhases {
 public:
  enum class Source { kNone, kDeclared, kLightController };

  LightPhases() = default;
  // Lights on at lightsOn seconds after midnight (0..86399) for lightSeconds (0..86400) of each day.
  static LightPhases Declared(std::int64_t lightsOn, std::int64_t lightSeconds);
  // The light controller's minutes from the one ending at firstMinuteEnd on: 1 lit (a light
  // channel of its readings above 0), 0 dark, -1 without a reading. A minute lies in the
  // phase that holds at its start: the state of the last reading at or before it, so the
  // state of the minutes before it; the first known state reaches back to the start. None
  // known at all gives no phases.
  static LightPhases FromMinutes(std::int64_t firstMinuteEnd, std::vector<signed char> minutes);

  Source From() const { return source_; }
  bool Known() const { return source_ != Source::kNone; }
  // Whether the minute ending at minuteEnd lies in the light, by the phase at its start (a
  // declared light from lights-on at 07:00 takes the minute 07:00-07:01, not 06:59-07:00);
  // false when no phases are known.
  bool IsLightMinute(std::int64_t minuteEnd) const;
  // How many of the count minutes from the one ending at firstEnd on lie in the light; 0
  // when no phases are known.
  std::int64_t LitMinutes(std::int64_t firstEnd, std::int64_t count) const;
  // The share of lit minutes among those of (from, to], both multiples of 60; 0 when unknown.
  double LightShare(std::int64_t from, std::int64_t to) const;
  // Seconds after midnight at which the day of the figures starts: the declared lights-on,
  // else the time of day at which the light controller turned on most often, else midnight.
  std::int64_t LightsOn() const { return lightsOn_; }
  // The declared hours of light in seconds; 0 for the light controller's phases.
  std::int64_t LightSeconds() const { return lightSeconds_; }
  // The light controller's light went on (from dark) at least once; when it never did,
  // the day of the figures starts at midnight.
  bool LightWentOn() const { return wentOn_; }
  // Some minute of the light controller's lies in the light.
  bool AnyLight() const { return anyLight_; }

 private:
  Source source_ = Source::kNone;
  std::int64_t lightsOn_ = 0;
  std::int64_t lightSeconds_ = 0;
  std::int64_t firstMinuteEnd_ = 0;
  std::vector<signed char> minutes_;  // the phase of each minute at its start, one past the last
  bool wentOn_ = false;
  bool anyLight_ = false;
};

// Seconds after midnight of a second count.
std::int64_t SecondOfDay(std::int64_t seconds);

// Walks count minutes, the first starting intoDay seconds into a day (0..86399), a stretch at
// a time: a stretch ends at the first boundary after its start that boundaryAfter(intoDay)
// gives, or at the day's end, whichever comes first, and take(intoDay, minutes) receives it.
template <typename BoundaryAfter, typename Take>
void ForDayStretches(std::int64_t intoDay, std::int64_t count, BoundaryAfter boundaryAfter, Take take) {
  constexpr std::int64_t kDaySeconds = 86400;
  constexpr std::int64_t kMinuteSeconds = 60;
  for (std::int64_t left = count; left > 0;) {
    const std::int64_t end = std::min<std::int64_t>(boundaryAfter(intoDay), kDaySeconds);
    // The minutes that start before the stretch's end.
    const std::int64_t minutes = std::min(left, (end - intoDay + kMinuteSeconds - 1) / kMinuteSeconds);
    take(intoDay, minutes);
    left -= minutes;
    intoDay += minutes * kMinuteSeconds;
    if (intoDay >= kDaySeconds) intoDay -= kDaySeconds;
  }
}
