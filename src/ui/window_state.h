#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "model/time_texts.h"

// What the window keeps for itself between its handlers and the tick: the controller's
// state, the settings its controls last gave, the bump arrow repeat and the run name of the
// last Save press. No pass sees it: a pass gets a request made from it as it starts.
struct WindowState {
  std::string ThreadState = "\"\"";
  std::int64_t UpdateInt = 0;  // the bin length the Interval popup shows
  // The bins of the last save's settings, as second counts.
  std::int64_t StartTime = 0;
  std::int64_t StopTime = kNoReadingSeconds;
  std::int64_t MonitorMin = 0;
  std::int64_t MonitorMax = 0;
  // The run name and run folder of the last Save press.
  std::string RunName;
  std::filesystem::path SaveFolder;
  // The last press found the run folder there: the next press in a row saves into it.
  bool UseOldRunName = false;
  bool PreviewFlag = false;  // the save asked for (or running) is a preview
  std::int64_t BumpArrowRepeat = 0;
  bool BumpArrowStartFlag = false;
  bool BumpArrowUpFlag = false;
  std::int64_t BumpArrowIndex = 0;
};
