#include "model/monitor_file.h"

#include <system_error>

std::string MonitorBaseName(int monitor) {
  if (monitor == kLightControllerMonitor) return "MonitorLC";
  return "Monitor" + std::to_string(monitor);
}

std::optional<std::filesystem::path> FindMonitorFile(const std::filesystem::path& folder, int monitor) {
  const std::string base = MonitorBaseName(monitor);
  for (const char* extension : {".txt", ".csv"}) {
    std::filesystem::path candidate = folder / (base + extension);
    std::error_code error;
    // A lookup that fails (no access, odd name) counts as a missing file.
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return std::nullopt;
}
