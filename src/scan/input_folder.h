#pragma once

#include <filesystem>
#include <string>

// What the input folder step finds in a folder: the log lines it writes (each ended by the
// given line end) and the monitor range to preset.
struct InputFolderFindings {
  std::string logText;      // from the two empty lines to the last "Monitor..." line
  bool anyMonitor = false;  // at least one numbered monitor file (1..120) exists
  int firstMonitor = 0;     // 0 when none
  int lastMonitor = 0;      // 0 when none
};

// Lists the monitor files of a folder as the input folder step logs them. When no numbered
// monitor exists the text ends with "No monitor files". Never throws: a lookup that fails
// counts as a missing file.
InputFolderFindings DiscoverInputFolder(const std::filesystem::path& folder, const std::string& lineEnd);
