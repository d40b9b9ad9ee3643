#pragma once

#include <cstdint>
#include <string_view>

#include "save/output_estimate.h"
#include "save/output_writer.h"
#include "save/save_context.h"

// What sets the output modes apart, one row per mode: a new mode is a writer file and a row
// here. The save pass, the bin loop, the reading assembly and the file name rules look a
// mode up instead of telling the modes apart themselves.
struct OutputModeRow {
  OutputMode mode;
  std::string_view word;          // the log header's word: "Monitor", "Tube", "Channel"
  int activeRows;                 // rows a bin fills (from row 0); 0: one per chosen type
  bool rowsByType;                // a line's row is its type's place in the list, else its tube number
  bool takesLightController;      // the light controller's file is saved too
  std::string_view lightName;     // the light controller's name part after run name and tag
  std::string_view numberedMark;  // a monitor's files are this mark and 01..32 after the base
                                  // name; empty: one file, the base name
  MakeOutputWriter makeWriter;    // the writer of one monitor's files
  // The estimate of the bytes the mode writes (see EstimateOutputBytes).
  double (*estimateBytes)(const SaveContext& context, const EstimateSettings& settings,
                          const std::vector<MonitorInput>& inputs);
};

// The row of a mode.
const OutputModeRow& ModeRow(OutputMode mode);
