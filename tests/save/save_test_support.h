#pragma once

#include <filesystem>
#include <memory>

#include "run/run_state.h"
#include "support/files.h"
#include "support/golden_saves.h"
#include "support/gtest_checks.h"
#include "support/memory_folder.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace savetest {

namespace fs = std::filesystem;

// A run state as the window leaves it before a save, with "\n" as the log's line end.
inline std::unique_ptr<RunState> MakeSaveState(const fs::path& input, const fs::path& saveFolder) {
  auto state = std::make_unique<RunState>();
  OpenRunState(*state, "\n");
  state->InputFolder.Set(input);
  state->SaveFolder = saveFolder;
  state->RunName = "RunA";
  state->UpdateInt = 60;
  state->MonitorMin = 1;
  state->MonitorMax = 120;
  state->ExtraSum = true;
  state->DataTypeInFileNameFlag = true;
  state->WriteCol8AsDataTypeFlag = true;
  return state;
}

}  // namespace savetest
