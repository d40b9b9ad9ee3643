// The one frame of every pass: how an item's failure, a thrown exception, a commit that
// fails, a cancel and the last check end the pass, on several workers. Run under
// ThreadSanitizer (label concurrency).
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "run/pass_frame.h"

namespace {

constexpr std::size_t kItems = 8;

// What a row of the table makes item 3 (or the end) do.
enum class Trouble { kNone, kWorkFails, kWorkThrows, kCommitFails, kCancelInWork, kFinishFails };

struct FrameRun {
  PassEnd end;
  std::vector<std::size_t> commits;  // in the order they came
  std::set<std::size_t> discards;
  std::set<int> afterMonitor;  // monitors the hook saw
  bool abandoned = false;
};

FrameRun RunFrame(Trouble trouble, std::size_t workers) {
  FrameRun run;
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  PassHooks hooks;
  hooks.afterMonitor = [&](int monitor) {
    std::lock_guard lock(mutex);
    run.afterMonitor.insert(monitor);
  };
  const PassSignals passSignals(cancel, hooks);
  PassItems items;
  items.count = kItems;
  items.workers = workers;
  items.monitorOf = [](std::size_t item) { return static_cast<int>(item) + 1; };
  items.work = [&](std::size_t item, std::size_t) {
    if (item != 3) return Status::Ok();
    if (trouble == Trouble::kWorkFails) return Status::Error("cannot read", "Monitor4.txt", "I/O error");
    if (trouble == Trouble::kWorkThrows) throw std::runtime_error("out of memory");
    if (trouble == Trouble::kCancelInWork) cancel = true;
    return Status::Ok();
  };
  items.abandon = [&](std::size_t) { run.abandoned = true; };
  items.commit = [&](std::size_t item, Status worked) {
    run.commits.push_back(item);
    if (item == 3 && trouble == Trouble::kCommitFails) return Status::Error("cannot rename", "RunAM004.txt");
    return worked;
  };
  items.discard = [&](std::size_t item) { run.discards.insert(item); };
  items.finish = [&] {
    return trouble == Trouble::kFinishFails ? Status::Error("the run folder was moved") : Status::Ok();
  };
  run.end = RunPassItems(passSignals, items);
  return run;
}

TEST(PassFrame, EachTroubleEndsThePassOnce) {
  const struct {
    const char* name;
    Trouble trouble;
    PassResult result;
    const char* failure;  // the end's status text
    std::size_t lastCommit;
  } cases[] = {
      {.name = "complete", .trouble = Trouble::kNone, .result = PassResult::kComplete, .failure = "", .lastCommit = 7},
      {.name = "an item fails",
       .trouble = Trouble::kWorkFails,
       .result = PassResult::kFailed,
       .failure = "cannot read Monitor4.txt: I/O error",
       .lastCommit = 3},
      {.name = "an item throws",
       .trouble = Trouble::kWorkThrows,
       .result = PassResult::kFailed,
       .failure = "out of memory",
       .lastCommit = 3},
      {.name = "a commit fails",
       .trouble = Trouble::kCommitFails,
       .result = PassResult::kFailed,
       .failure = "cannot rename RunAM004.txt",
       .lastCommit = 3},
      {.name = "a cancel within an item",
       .trouble = Trouble::kCancelInWork,
       .result = PassResult::kCancelled,
       .failure = "",
       .lastCommit = 3},
      {.name = "the last check fails",
       .trouble = Trouble::kFinishFails,
       .result = PassResult::kFailed,
       .failure = "the run folder was moved",
       .lastCommit = 7},
  };
  for (const std::size_t workers : {1u, 3u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
      const FrameRun run = RunFrame(c.trouble, workers);
      EXPECT_EQ(run.end.result, c.result);
      EXPECT_EQ(run.end.status.ToString(), c.failure);
      // Committed in order up to the item that ended the pass, none after it.
      std::vector<std::size_t> expected;
      for (std::size_t item = 0; item <= c.lastCommit; ++item) expected.push_back(item);
      EXPECT_EQ(run.commits, expected);
      for (const std::size_t item : run.discards) EXPECT_GT(item, c.lastCommit);
      EXPECT_EQ(run.abandoned, c.trouble == Trouble::kWorkThrows);
      // The hook follows every item whose work ran, the one that ended the pass too.
      EXPECT_TRUE(run.afterMonitor.contains(static_cast<int>(c.lastCommit) + 1));
    }
  }
}

TEST(PassFrame, GuardTurnsAnExceptionIntoAFailure) {
  EXPECT_EQ(GuardPass([]() -> PassEnd { throw std::runtime_error("no threads"); }).status.ToString(), "no threads");
  EXPECT_EQ(GuardPass([]() -> PassEnd { throw 7; }).status.ToString(), "unexpected failure");
  EXPECT_EQ(GuardPass([] { return PassEnd::Cancelled(); }).result, PassResult::kCancelled);
}

}  // namespace
