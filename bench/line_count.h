#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The yardstick every benchmark measures against: the bytes of the files and their LF
// count, found with memchr over 4 MiB blocks. Files that cannot be opened are skipped.
struct LineCount {
  std::uint64_t lines = 0;
  std::uint64_t bytes = 0;
};
LineCount MemchrLineCount(const std::vector<std::filesystem::path>& files);

// The monitor files of a folder in pass order: monitors 1 to lastMonitor, then the light
// controller, each by the passes' own lookup.
std::vector<std::filesystem::path> MonitorFilesOf(const std::filesystem::path& folder, int lastMonitor);
