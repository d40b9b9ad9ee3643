#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/minute_series.h"

namespace zfstest {

// A channel's minutes held for a test: every minute with a reading until marked missing.
struct TestChannel {
  std::vector<std::int64_t> counts;
  std::vector<std::uint8_t> hasReading;

  explicit TestChannel(std::size_t minutes) : counts(minutes, 0), hasReading(minutes, 1) {}
  void Missing(std::size_t from, std::size_t count) {
    for (std::size_t minute = from; minute < from + count && minute < counts.size(); ++minute) {
      hasReading[minute] = 0;
    }
  }
  MinuteSeries View() const { return {.counts = counts, .hasReading = hasReading}; }
};

}  // namespace zfstest
