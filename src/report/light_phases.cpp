#include "report/light_phases.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMinute = 60;

}  // namespace

std::int64_t SecondOfDay(std::int64_t seconds) { return ((seconds % kDay) + kDay) % kDay; }

LightPhases LightPhases::Declared(std::int64_t lightsOn, std::int64_t lightSeconds) {
  LightPhases phases;
  phases.source_ = Source::kDeclared;
  phases.lightsOn_ = SecondOfDay(lightsOn);
  phases.lightSeconds_ = std::clamp<std::int64_t>(lightSeconds, 0, kDay);
  return phases;
}

LightPhases LightPhases::FromMinutes(std::int64_t firstMinuteEnd, std::vector<signed char> minutes) {
  LightPhases phases;
  const auto firstKnown = std::find_if(minutes.begin(), minutes.end(), [](signed char lit) { return lit >= 0; });
  if (firstKnown == minutes.end()) return phases;
  // Each minute takes the state its readings ended in before it: the one at its start.
  signed char state = *firstKnown;
  std::vector<signed char> atStart(minutes.size() + 1, state);
  std::map<std::int64_t, int> turnsOn;  // second of day -> how often the light went on then
  for (std::size_t at = 0; at < minutes.size(); ++at) {
    if (minutes[at] == 1 && state == 0) {
      // The light went on by the end of this minute, when its first lit reading was taken.
      ++turnsOn[SecondOfDay(firstMinuteEnd + static_cast<std::int64_t>(at) * kMinute)];
    }
    if (minutes[at] >= 0) state = minutes[at];
    phases.anyLight_ = phases.anyLight_ || state == 1;
    atStart[at + 1] = state;
  }
  phases.source_ = Source::kLightController;
  phases.firstMinuteEnd_ = firstMinuteEnd;
  int most = 0;
  for (const auto& [second, count] : turnsOn) {
    if (count > most) {
      most = count;
      phases.lightsOn_ = second;
    }
  }
  phases.wentOn_ = most > 0;
  phases.minutes_ = std::move(atStart);
  return phases;
}

bool LightPhases::IsLightMinute(std::int64_t minuteEnd) const {
  switch (source_) {
    case Source::kNone:
      return false;
    case Source::kDeclared:
      return SecondOfDay(minuteEnd - kMinute - lightsOn_) < lightSeconds_;
    case Source::kLightController: {
      // Before the first minute the first state holds, after the last the last one.
      const std::int64_t index = (minuteEnd - firstMinuteEnd_) / kMinute;
      const std::int64_t last = static_cast<std::int64_t>(minutes_.size()) - 1;
      return minutes_[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, last))] == 1;
    }
  }
  return false;
}

std::int64_t LightPhases::LitMinutes(std::int64_t firstEnd, std::int64_t count) const {
  std::int64_t lit = 0;
  switch (source_) {
    case Source::kNone:
      break;
    case Source::kDeclared: {
      // A phase at a time: the light from lights-on, then the dark up to the next day's.
      ForDayStretches(
          SecondOfDay(firstEnd - kMinute - lightsOn_), count,
          [&](std::int64_t intoDay) { return intoDay < lightSeconds_ ? lightSeconds_ : kDay; },
          [&](std::int64_t intoDay, std::int64_t minutes) { lit += intoDay < lightSeconds_ ? minutes : 0; });
      break;
    }
    case Source::kLightController: {
      const std::int64_t from = firstEnd - firstMinuteEnd_;
      if (from % kMinute != 0) {
        for (std::int64_t minute = 0; minute < count; ++minute) lit += IsLightMinute(firstEnd + minute * kMinute);
        break;
      }
      const std::int64_t last = static_cast<std::int64_t>(minutes_.size()) - 1;
      for (std::int64_t index = from / kMinute; index < from / kMinute + count; ++index) {
        lit += minutes_[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, last))] == 1;
      }
      break;
    }
  }
  return lit;
}

double LightPhases::LightShare(std::int64_t from, std::int64_t to) const {
  if (!Known() || to <= from) return 0;
  std::int64_t lit = 0;
  for (std::int64_t end = from + kMinute; end <= to; end += kMinute) lit += IsLightMinute(end) ? 1 : 0;
  return static_cast<double>(lit) / static_cast<double>((to - from) / kMinute);
}
