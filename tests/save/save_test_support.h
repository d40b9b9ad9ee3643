#pragma once

#include <filesystem>
#include <memory>

#include "model/time_texts.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "save/save_plan.h"
#include "scan/scan_pass.h"
#include "support/files.h"
#include "support/golden_saves.h"
#include "support/gtest_checks.h"
#include "support/memory_folder.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace savetest {

namespace fs = std::filesystem;

// A save as a test sets it up: the run state it shares (its input folder, cancel flag and
// pending texts), the choices its plan is made of, and the run name and folder the save
// start would give it.
struct SaveState : RunState {
  SaveChoices choices;
  std::string runName = "RunA";
  fs::path runFolder;

  // The plan of the save as it starts now: over the input folder the run state holds.
  SavePlan Plan() const {
    SaveChoices now = choices;
    now.inputFolder = InputFolder.Get();
    SavePlan plan = MakeSavePlan(now);
    plan.runName = runName;
    plan.runFolder = runFolder;
    return plan;
  }
  // The scan of the save's monitors, as a scan before it would run.
  ScanRequest Scan() const {
    return {.monitorMin = choices.monitors.min, .monitorMax = choices.monitors.max, .workerCount = choices.workerCount};
  }
};

// A save as the window leaves it before it starts, with "\n" as the log's line end: bins
// of 60 seconds, monitors 1 to 120, readings summed, the type in the names and column 8.
inline std::unique_ptr<SaveState> MakeSaveState(const fs::path& input, const fs::path& saveFolder) {
  auto state = std::make_unique<SaveState>();
  OpenRunState(*state, "\n");
  state->InputFolder.Set(input);
  state->runFolder = saveFolder;
  state->choices.bins = {.binLength = 60, .startTime = 0, .stopTime = kNoReadingSeconds};
  state->choices.monitors = {1, 120};
  state->choices.extraSum = true;
  state->choices.typeInFileName = true;
  state->choices.typeInColumn8 = true;
  return state;
}

// The save pass of the state's plan, on disk or into folder.
inline PassEnd Save(SaveState& state, const PassHooks& hooks = PassSignals::NoHooks()) {
  return SavePass(state.Plan(), PassSignals(state.ThreadKill, hooks), state.Output());
}
inline PassEnd SaveInto(SaveState& state, PassFolder& folder, const PassHooks& hooks = PassSignals::NoHooks()) {
  return RunSavePass(state.Plan(), PassSignals(state.ThreadKill, hooks), state.Output(), folder);
}

}  // namespace savetest
