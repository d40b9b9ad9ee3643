/*
 * Finds a folder's monitor files and counts their bytes and LF bytes, the baseline the scan
 * benchmark compares its rate against.
 */
#include "line_count.h"

#include <cstdio>
#include <cstring>

#include "model/monitor_file.h"

LineCount MemchrLineCount(const std::vector<std::filesystem::path>& files) {
  std::vector<char> block(4 << 20);
  LineCount count;
  for (const std::filesystem::path& path : files) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) continue;
    // With stdio buffering off, each fread fills the 4 MiB block directly instead of copying
    // through a second buffer.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
      count.bytes += got;
      const char* p = block.data();
      const char* end = p + got;
      // Each memchr searches only from just past the previous LF to the end of the block. A final
      // line with no LF is not counted.
      while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++count.lines;
        ++p;
      }
    }
    std::fclose(file);
  }
  return count;
}

std::vector<std::filesystem::path> MonitorFilesOf(const std::filesystem::path& folder, int lastMonitor) {
  std::vector<std::filesystem::path> files;
  for (int monitor = 1; monitor <= kLightControllerMonitor; ++monitor) {
    // Monitors above lastMonitor are skipped only up to kMonitorCount, so any number past
    // kMonitorCount, up to kLightControllerMonitor, is always looked up whatever lastMonitor is.
    if (monitor > lastMonitor && monitor <= kMonitorCount) continue;
    if (const auto file = FindMonitorFile(folder, monitor)) files.push_back(*file);
  }
  return files;
}
