#pragma once

#include <filesystem>
#include <string>

#include "base/status.h"
#include "model/line_reader.h"
#include "report/activity_grid.h"
#include "report/minute_reader.h"
#include "report/report_layout.h"
#include "run/pass_signals.h"
#include "save/bin_tables.h"
#include "save/chosen_lines.h"
#include "save/save_context.h"

class MonitorReport;

// What one worker of a report reuses from file to file.
struct BinTools {
  BinTables tables;
  LineReader reader;
};

// Why a file could not be read, in the system's words where it gives them, naming the
// file as the page shows it.
std::string ReportFailureText(const Status& status);

// Bins one file as a preview of the context's first type in Monitor mode (readings summed;
// the light controller averaged) into grid, which gets the layout's columns. Returns the
// failure text, empty when the file was read to its end or the cancel was seen. With
// minutes, the same reading also bins the file's readings of that type into them, to the
// file's end, and finishes them unless the cancel was seen.
std::string BinFileCells(const PassSignals& passSignals, const SaveContext& context, const ReportLayout& layout,
                         int monitor, const std::filesystem::path& file, MonitorReport& counts, BinTools& tools,
                         ActivityGrid& grid, MinuteLines* minutes = nullptr);

// BinFileCells over lines that some other work reads from the file: the reader is neither
// opened nor closed here.
std::string BinLinesIntoCells(const PassSignals& passSignals, const SaveContext& context, const ReportLayout& layout,
                              int monitor, ChosenLines& lines, MonitorReport& counts, BinTables& tables,
                              ActivityGrid& grid, MinuteLines* minutes);
