#include "save/output_estimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

SaveContext Context(OutputMode mode, std::vector<std::string> types, std::int64_t bins) {
  SaveContext context;
  context.mode = mode;
  context.types = std::move(types);
  context.binCount = bins;
  return context;
}

struct EstimateRow {
  const char* name;
  SaveContext context;
  int monitors;
  bool light;
  std::uint64_t expected;
};

TEST(OutputEstimate, BinsTimesFilesTimesLineLength) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t line2 = kEstimatedMonitorLineBytes + 2;  // a two-letter type in column 8
  const EstimateRow rows[] = {
      {.name = "monitor files, one type, light controller too",
       .context = Context(OutputMode::Monitor, {"Ct"}, 5),
       .monitors = 2,
       .light = true,
       .expected = 3 * 5 * line2},
      {.name = "monitor files, three types: three lines per bin",
       .context = Context(OutputMode::Monitor, {"Ct", "Mv", "Pn"}, 10),
       .monitors = 1,
       .light = false,
       .expected = 10 * 3 * line2},
      {.name = "the longest type sets the line",
       .context = Context(OutputMode::Monitor, {"Ct", "LongType"}, 1),
       .monitors = 1,
       .light = false,
       .expected = 2 * (kEstimatedMonitorLineBytes + 8)},
      {.name = "tube files: 32 per monitor, no light controller",
       .context = Context(OutputMode::Tube, {"TA"}, 4),
       .monitors = 2,
       .light = false,
       .expected = 2 * 32 * 4 * line2},
      {.name = "channel files and the light file, each with a header",
       .context = Context(OutputMode::Channel, {"Ct"}, 100),
       .monitors = 1,
       .light = true,
       .expected = 32 * (kEstimatedChannelHeaderBytes + 100 * kEstimatedChannelLineBytes) +
                   kEstimatedChannelHeaderBytes + 100 * kEstimatedLightLineBytes},
      {.name = "no input files",
       .context = Context(OutputMode::Monitor, {"Ct"}, 1000),
       .monitors = 0,
       .light = false,
       .expected = 0},
      {.name = "beyond 64 bits saturates",
       .context = Context(OutputMode::Monitor, std::vector<std::string>(100, "Ct"),
                          std::numeric_limits<std::int64_t>::max()),
       .monitors = 120,
       .light = true,
       .expected = kMost},
      {.name = "channel files beyond 64 bits saturate",
       .context = Context(OutputMode::Channel, {"Ct"}, std::numeric_limits<std::int64_t>::max()),
       .monitors = 120,
       .light = true,
       .expected = kMost},
  };
  for (const EstimateRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EstimateOutputBytes(row.context, row.monitors, row.light), row.expected);
  }
}

}  // namespace
