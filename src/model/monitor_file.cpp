/*
 * Builds monitor file names and finds each monitor's file in a folder, trying ".txt" before
 * ".csv". StartingMonitorFiles records what Take found so that FileOf can still return a path
 * whose file has since vanished.
 */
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
  // Monitor 121 yields the light controller's name, so its twin comes last.
  for (int monitor = 1; monitor <= kLightControllerMonitor; ++monitor) {
    const std::string base = MonitorBaseName(monitor);
    if (Exists(folder / (base + ".txt")) && Exists(folder / (base + ".csv"))) twins.push_back(base + ".csv");
  }
  return twins;
}

Status StartingMonitorFiles::Take(const std::filesystem::path& folder, const std::vector<int>& monitors) {
  folder_ = folder;
  // One slot per number 0 to 121, indexed by monitor; numbers outside that range are skipped.
  files_.assign(kLightControllerMonitor + 1, std::nullopt);
  for (const int monitor : monitors) {
    if (monitor >= 0 && monitor <= kLightControllerMonitor) files_[monitor] = FindMonitorFile(folder, monitor);
  }
  // After the lookups: a folder gone before or while they ran found no file at all.
  return CheckFolderStands(folder);
}

std::optional<std::filesystem::path> StartingMonitorFiles::FileOf(int monitor) const {
  // The current lookup wins, so a file added or renamed since Take is read; the recorded path is
  // used only when none exists now.
  if (std::optional<std::filesystem::path> now = FindMonitorFile(folder_, monitor)) return now;
  if (monitor < 0 || static_cast<std::size_t>(monitor) >= files_.size()) return std::nullopt;
  return files_[monitor];
}
