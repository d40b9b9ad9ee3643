#include "control/save_settings.h"

#include <algorithm>

#include "run/run_state.h"
#include "run/scroll_limits.h"

std::int64_t SavedLastBin(std::int64_t firstBin, std::int64_t lastBin) { return std::max(firstBin, lastBin); }

void ApplySaveSettings(RunState& state, const SaveSettings& settings) {
  state.UpdateInt = settings.binLength;
  state.StartTime = BinEndSeconds(settings.firstBin, settings.binLength);
  state.StopTime = BinEndSeconds(SavedLastBin(settings.firstBin, settings.lastBin), settings.binLength);
  state.OutputTypes = settings.outputTypes;
  state.ExtraSum = settings.sum;
  state.ProduceChannelFilesFlag = settings.channelFiles;
  state.DataTypeInFileNameFlag = settings.dataTypeInFileName;
  state.WriteCol8AsDataTypeFlag = settings.col8AsDataType;
  state.PreviewFlag = settings.preview;
}

bool ExtraRowSums(std::string_view rowText) {
  const std::size_t start = rowText.find_first_not_of(" \t\r\n\v\f");
  return start == std::string_view::npos || rowText[start] != 'A';
}
