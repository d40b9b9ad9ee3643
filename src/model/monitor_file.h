#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "model/monitor_format.h"

// "Monitor" + N (no leading zeros) for 1..120, "MonitorLC" for 121.
std::string MonitorBaseName(int monitor);

// The file of a monitor in a folder: base name + ".txt", else + ".csv", else none.
// Names are looked up exactly as built; letter case is the file system's business.
std::optional<std::filesystem::path> FindMonitorFile(const std::filesystem::path& folder, int monitor);

// The names of the ".csv" files in a folder that are never read because a ".txt" file of
// the same monitor is (monitors 1 to 120, then the light controller), in that order.
std::vector<std::string> IgnoredTwinFiles(const std::filesystem::path& folder);

// The monitor files of a folder as a pass finds them when it begins, so that a file gone at
// its monitor's turn is told apart from one that was never there: the first was taken away
// while the pass ran (the folder moved or removed, say), and its monitor fails; the second
// is passed over, as every monitor without a file is.
class StartingMonitorFiles {
 public:
  // Looks up each of monitors in folder. Fails when the folder itself is not there (gone,
  // or no folder), so that a pass over a folder that went away before it began is
  // not taken for one over a folder without monitor files.
  Status Take(const std::filesystem::path& folder, const std::vector<int>& monitors);
  // The file to read for monitor: the one FindMonitorFile finds now; else the one the
  // folder held at Take, whose opening then fails with the system's reason; else none.
  std::optional<std::filesystem::path> FileOf(int monitor) const;

 private:
  std::filesystem::path folder_;
  std::vector<std::optional<std::filesystem::path>> files_;  // by monitor number
};
