#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/monitor_format.h"

// "Monitor" + N (no leading zeros) for 1..120, "MonitorLC" for 121.
std::string MonitorBaseName(int monitor);

// The file of a monitor in a folder: base name + ".txt", else + ".csv", else none.
// Names are looked up exactly as built; letter case is the file system's business.
std::optional<std::filesystem::path> FindMonitorFile(const std::filesystem::path& folder, int monitor);

// The names of the ".csv" files in a folder that are never read because a ".txt" file of
// the same monitor is (monitors 1 to 120, then the light controller), in that order.
std::vector<std::string> IgnoredTwinFiles(const std::filesystem::path& folder);
