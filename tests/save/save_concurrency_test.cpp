#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "run/run_state.h"
#include "save/save_pass.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using zfstest::kNine;

const fs::path kBasic = fs::path(ZFS_TEST_DATA_DIR) / "save-basic";

std::unique_ptr<savetest::SaveState> BasicSave(const fs::path& folder) {
  auto state = savetest::MakeSaveState(kBasic, folder);
  state->choices.monitors.max = 2;
  state->choices.bins.startTime = kNine + 60;
  state->choices.bins.stopTime = kNine + 300;
  return state;
}

// The window's tick takes the pending texts while the pass runs on its own thread: the log
// taken piece by piece is the log of a pass whose texts are taken once at the end.
TEST(SaveConcurrency, TakingPendingTextsDuringThePassLosesAndDoublesNothing) {
  zfstest::TempFolder once;
  auto reference = BasicSave(once.Path());
  savetest::Save(*reference);
  const std::string expectedLog = reference->Pending.Take().WriteLogString;

  zfstest::TempFolder dir;
  auto state = BasicSave(dir.Path());
  std::string log;
  std::atomic<bool> done{false};
  std::thread pass([&] {
    savetest::Save(*state);
    done = true;
  });
  while (!done) log += state->Pending.Take().WriteLogString;
  pass.join();
  log += state->Pending.Take().WriteLogString;
  std::string expected = expectedLog;
  expected.replace(expected.find(once.Path().string()), once.Path().string().size(), dir.Path().string());
  EXPECT_EQ(log, expected);
}

// Cancel pressed on the user-interface thread while the pass is inside monitor 1.
TEST(SaveConcurrency, CancelFromAnotherThreadEndsWithSaveCancel) {
  zfstest::TempFolder dir;
  auto state = BasicSave(dir.Path());
  std::atomic<bool> insideBin{false};
  PassHooks hooks;
  hooks.afterSaveBin = [&](int, std::int64_t bins) {
    if (bins != 2) return;
    insideBin = true;
    while (!state->ThreadKill) std::this_thread::yield();
  };
  std::thread pass([&] { savetest::Save(*state, hooks); });
  while (!insideBin) std::this_thread::yield();
  state->ThreadKill = true;
  pass.join();
  const PendingSnapshot pending = state->Pending.Take();
  EXPECT_EQ(pending.SaveStatusString, "Save cancel");
  EXPECT_TRUE(pending.WriteLogString.ends_with("RunACtM001:  Save cancel\n")) << pending.WriteLogString;
  EXPECT_EQ(zfstest::FileNames(dir.Path()), std::set<std::string>{"RunACtM001.txt"});
}

}  // namespace
