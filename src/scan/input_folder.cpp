#include "scan/input_folder.h"

#include <string_view>

#include "base/path_text.h"
#include "model/monitor_file.h"
#include "platform/absolute_path.h"
#include "platform/entry.h"

namespace {

void AppendLine(std::string& text, std::string_view line, const std::string& lineEnd) {
  text.append(line).append(lineEnd);
}

// A closed run of consecutive monitor numbers: "Monitors: 3 - 5", or "Monitor: 7" alone.
void AppendRun(std::string& text, int first, int last, const std::string& lineEnd) {
  if (last > first) {
    AppendLine(text, "Monitors: " + std::to_string(first) + " - " + std::to_string(last), lineEnd);
  } else {
    AppendLine(text, "Monitor: " + std::to_string(first), lineEnd);
  }
}

// A lookup that fails (a platform error) counts as a missing file.
bool MonitorExists(const std::filesystem::path& folder, int monitor) {
  try {
    return FindMonitorFile(folder, monitor).has_value();
  } catch (...) {
    return false;
  }
}

bool LightControllerTxtExists(const std::filesystem::path& folder) {
  return LookAt(folder / "MonitorLC.txt", true).kind != EntryKind::kMissing;
}

}  // namespace

InputFolderFindings DiscoverInputFolder(const std::filesystem::path& folder, const std::string& lineEnd) {
  InputFolderFindings found;
  std::string& log = found.logText;
  log.append(lineEnd).append(lineEnd);
  AppendLine(log, "---------- Input Data Folder ----------", lineEnd);
  AppendLine(log, "Input Folder: ", lineEnd);
  AppendLine(log, PathText(AbsoluteAsGiven(folder)), lineEnd);
  AppendLine(log, "Contents=", lineEnd);

  int runStart = 0;  // 0: no run open
  for (int monitor = 1; monitor <= kMonitorCount; ++monitor) {
    if (MonitorExists(folder, monitor)) {
      found.anyMonitor = true;
      found.lastMonitor = monitor;
      if (found.firstMonitor == 0) {
        found.firstMonitor = monitor;
      }
      if (runStart == 0) {
        runStart = monitor;
      }
    } else if (runStart != 0) {
      AppendRun(log, runStart, monitor - 1, lineEnd);
      runStart = 0;
    }
  }
  if (runStart != 0) {
    AppendRun(log, runStart, kMonitorCount, lineEnd);
  }

  // Only the ".txt" name of the light controller is listed here, although the scan also
  // reads "MonitorLC.csv".
  if (LightControllerTxtExists(folder)) {
    AppendLine(log, "Monitor: LC", lineEnd);
  }
  if (!found.anyMonitor) {
    AppendLine(log, "No monitor files", lineEnd);
  }
  return found;
}
