#include "control/save_settings.h"

#include "run/bin_range.h"
#include "run/run_state.h"

void ApplySaveSettings(RunState& state, const SaveSettings& settings) {
  state.SetSaveBins(BinRange::OfPositions(settings.firstBin, settings.lastBin, settings.binLength));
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
