#pragma once

#include <cstdint>

#include "base/status.h"
#include "run/pass_signals.h"
#include "save/bin_tables.h"
#include "save/bin_writer.h"
#include "save/chosen_lines.h"
#include "save/reading_tap.h"
#include "save/save_context.h"

class MonitorReport;

// Settings of one monitor's binning.
struct BinLoopSettings {
  int monitor = 1;             // 1..120, or 121 for the light controller (always averaged)
  std::int64_t startTime = 0;  // end of the first bin
  std::int64_t stopTime = 0;   // no bin ends later
  std::int64_t updateInt = 1;  // bin length, at least 1
  bool extraSum = true;        // several readings in a bin are summed (else averaged)
};

// Rows 0..(count - 1) are the active rows of a mode (its row in the table of modes): one per
// type in Monitor mode, rows 0 to 32 in Tube mode (row 0 is added but not written), row 0
// alone in Channel mode.
int ActiveRowCount(const SaveContext& context);

// Bins the chosen lines of one monitor file (the context's types). Bin k ends at startTime
// + k x updateInt and takes the readings after its start (end - updateInt) up to and
// including its end; readings at or before the current bin's start are discarded. Every bin
// up to the last one ending at or before stopTime is completed once, handed to writer (none
// in a preview), counted in tally.bins and in report's count (the window's
// SaveBinCountText). The end of the data is no reading at all: the bins after it are skips,
// whatever their times. Clears the tables first; leaves the TubeSeen
// flags of the rows that received a line. A bin's readings and error readings are counted
// in tally before the bin is handed to writer; the afterSaveBin hook follows every bin.
// Stops after the step in which the cancel is seen, or at once when the reader sees it
// between blocks; fails when the file cannot be read or a bin cannot be written. A tap, when
// given (for a context of one type), sees every reading of the file: after the last bin the
// lines are read on to the file's end for it alone.
Status BinMonitorFile(ChosenLines& lines, const SaveContext& context, const BinLoopSettings& settings,
                      BinTables& tables, BinWriter* writer, const PassSignals& passSignals, MonitorReport& report,
                      SaveTally& tally, ReadingTap* tap = nullptr);

// value / count rounded to the nearest integer, halves away from zero; count >= 1.
std::int64_t RoundedQuotient(std::int64_t value, std::int64_t count);
