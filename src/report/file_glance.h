#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scan/file_scan.h"

// A first look at a monitor file before it is read whole: its first and its last lines,
// judged by the scan's rules. A report lays its columns out from these looks so that it can
// bin each file in the same reading that scans it; the scans then confirm the layout or not.
struct FileGlance {
  // The earliest and latest times of the lines looked at, and the readings the span between
  // them would hold at the spacing of the first lines; exact for a file looked at whole.
  FileScanTotals totals;
  std::vector<std::string> types;  // met in the first lines, with the scan's tube suffix
};

// Empty totals for a file that cannot be read.
FileGlance GlanceAtFile(const std::filesystem::path& file);
