#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "model/monitor_format.h"

// "Monitor" + N (no leading zeros) for 1..120, "MonitorLC" for 121.
std::string MonitorBaseName(int monitor);

// The file of a monitor in a folder: base name + ".txt", else + ".csv", else none.
// Names are looked up exactly as built; letter case is the file system's business.
std::optional<std::filesystem::path> FindMonitorFile(const std::filesystem::path& folder, int monitor);
