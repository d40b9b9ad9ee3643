/*
 * Reads the system clock and turns it into local calendar fields through localtime_r, which fills
 * a tm owned by the caller.
 */
#include "platform/local_time.h"

#include <chrono>
#include <ctime>

LocalClock LocalClockNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // A failed conversion returns the default clock, whose known stays false.
  if (::localtime_r(&now, &local) == nullptr) return {};
  // tm counts years from 1900 and months from 0, so 126 and 2 become 2026 and 3.
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hours = local.tm_hour,
          .minutes = local.tm_min,
          .seconds = local.tm_sec,
          .known = true};
}
