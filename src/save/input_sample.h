#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "model/data_type.h"
#include "model/monitor_format.h"

// What the first and last lines of a monitor file say about the file as a whole: the
// readings' time span and spacing, and the lines themselves, whose numbers show how wide
// the save's output lines become. Read in two blocks of kSampleBytes (one for a small
// file, which is then sampled whole), so it costs the same for any file size.
struct InputSample {
  static constexpr std::size_t kSampleBytes = 64 << 10;

  struct Line {
    std::int64_t seconds = 0;
    TypeKey type = 0;  // as the save matches it ("0" is Ct)
    int tube = 0;      // column 7, within 0..99
    std::array<std::int64_t, kColumnCount> values{};
  };

  std::vector<Line> lines;  // the valid lines read, in file order
  std::int64_t first = 0;   // seconds of the first and the last reading seen
  std::int64_t last = 0;
  double spacing = 0;  // seconds between readings; 0 when one reading was seen
  bool whole = false;  // the file was read whole

  bool Empty() const { return lines.empty(); }
};

// Samples a monitor file; an unreadable or empty file, or one that is no regular file (a
// FIFO is never waited on), gives an empty sample.
InputSample SampleMonitorFile(const std::filesystem::path& file);
