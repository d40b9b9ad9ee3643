/*
 * Turns the user's save settings into a save plan and reads the Extra popup's rows, with no state
 * shared between the two functions.
 */
#include "control/save_settings.h"

#include "run/bin_range.h"

SavePlan PlanSave(const SaveSettings& settings, const std::filesystem::path& inputFolder, MonitorRange monitors,
                  std::int64_t workerCount) {
  // Every setting passes through unchanged except the bin range, which OfPositions derives from
  // both scroll positions and the bin length.
  return MakeSavePlan({.preview = settings.preview,
                       .inputFolder = inputFolder,
                       .monitors = monitors,
                       .bins = BinRange::OfPositions(settings.firstBin, settings.lastBin, settings.binLength),
                       .outputTypes = settings.outputTypes,
                       .extraSum = settings.sum,
                       .channelFiles = settings.channelFiles,
                       .typeInFileName = settings.dataTypeInFileName,
                       .typeInColumn8 = settings.col8AsDataType,
                       .workerCount = workerCount});
}

bool ExtraRowSums(std::string_view rowText) {
  const std::size_t start = rowText.find_first_not_of(" \t\r\n\v\f");
  // An empty or all-blank row has no first letter and so asks for sums; " Average" picks averages,
  // "average" does not.
  return start == std::string_view::npos || rowText[start] != 'A';
}
