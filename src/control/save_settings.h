#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "run/monitor_range.h"
#include "save/save_plan.h"

// What the user has set for a save when it starts: the window reads it from its controls,
// the batch program from its options and the scan's offer.
struct SaveSettings {
  std::int64_t binLength = 0;  // seconds, at least 1
  std::int64_t firstBin = 0;   // scroll positions: the bins that end at position x bin length
  std::int64_t lastBin = 0;
  std::vector<std::string> outputTypes;  // in the order given; empty saves Ct
  bool sum = true;                       // false: average several readings in one bin
  bool channelFiles = false;
  bool dataTypeInFileName = true;
  bool col8AsDataType = true;
  bool preview = false;
};

// The plan of a save or a preview of inputFolder's monitors with these settings, as it
// starts: the bin range becomes the second counts at which the first and the (settled)
// last bin end. workerCount 0: one worker per hardware thread.
SavePlan PlanSave(const SaveSettings& settings, const std::filesystem::path& inputFolder, MonitorRange monitors,
                  std::int64_t workerCount = 0);

// Whether a row of the Extra popup asks for sums: every row but the one starting with "A"
// (Average), blanks at its start ignored.
bool ExtraRowSums(std::string_view rowText);
