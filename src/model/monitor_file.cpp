#include "model/monitor_file.h"

#include "platform/entry.h"

std::string MonitorBaseName(int monitor) {
  if (monitor == kLightControllerMonitor) return "MonitorLC";
  return "Monitor" + std::to_string(monitor);
}

namespace {

bool Exists(const std::filesystem::path& candidate) {
  // A lookup that fails (no access, odd name) counts as a missing file.
  return LookAt(candidate, true).kind != EntryKind::kMissing;
}

}  // namespace

std::optional<std::filesystem::path> FindMonitorFile(const std::filesystem::path& folder, int monitor) {
  const std::string base = MonitorBaseName(monitor);
  for (const char* extension : {".txt", ".csv"}) {
    std::filesystem::path candidate = folder / (base + extension);
    if (Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> IgnoredTwinFiles(const std::filesystem::path& folder) {
  std::vector<std::string> twins;
  for (int monitor = 1; monitor <= kLightControllerMonitor; ++monitor) {
    const std::string base = MonitorBaseName(monitor);
    if (Exists(folder / (base + ".txt")) && Exists(folder / (base + ".csv"))) twins.push_back(base + ".csv");
  }
  return twins;
}
