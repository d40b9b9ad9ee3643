#include "report/time_ticks.h"

#include <array>

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
constexpr std::array<std::int64_t, 18> kSteps = {
    kMinute,   2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,     2 * kHour, 3 * kHour,
    6 * kHour, 12 * kHour,  kDay,        2 * kDay,     7 * kDay,     14 * kDay,    30 * kDay, 91 * kDay, 365 * kDay};

// The first multiple of step at or after value (second counts may be negative).
std::int64_t CeilToMultiple(std::int64_t value, std::int64_t step) {
  std::int64_t quotient = value / step;
  if (quotient * step < value) ++quotient;
  return quotient * step;
}

}  // namespace

std::vector<std::int64_t> ChooseTimeTicks(std::int64_t from, std::int64_t to, int maxTicks) {
  std::vector<std::int64_t> ticks;
  if (to < from || maxTicks < 1) return ticks;
  for (const std::int64_t step : kSteps) {
    const std::int64_t first = CeilToMultiple(from, step);
    if (first > to) continue;  // a longer step has no multiple in the span either, mostly
    const std::int64_t count = (to - first) / step + 1;
    if (count > maxTicks) continue;
    for (std::int64_t tick = first; tick <= to; tick += step) ticks.push_back(tick);
    return ticks;
  }
  ticks.push_back(from);
  if (to != from && maxTicks > 1) ticks.push_back(to);
  return ticks;
}
