// The ordered runner on its own: order of commits, the end of a run, discards, the watch.
// Run under ThreadSanitizer (label concurrency).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "run/monitor_pool.h"

namespace {

using namespace std::chrono_literals;

// Records what the runner did with each item; the work of item i takes a while that
// shrinks with i, so later items tend to finish first.
struct Recorder {
  explicit Recorder(std::size_t count) : workDone(count) {}

  std::mutex mutex;
  std::vector<std::size_t> commits;
  std::set<std::size_t> begun;
  std::set<std::size_t> discards;
  std::set<std::size_t> workers;
  std::vector<std::atomic<bool>> workDone;
  bool committedBeforeItsWork = false;

  OrderedJobs Jobs(std::size_t count, std::size_t endAt = SIZE_MAX) {
    OrderedJobs jobs;
    jobs.work = [this, count, endAt](std::size_t item, std::size_t worker) {
      {
        std::lock_guard lock(mutex);
        begun.insert(item);
        workers.insert(worker);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - item)));
      workDone[item] = true;
      return item == endAt;
    };
    jobs.commit = [this](std::size_t item) {
      std::lock_guard lock(mutex);
      if (!workDone[item]) committedBeforeItsWork = true;
      commits.push_back(item);
    };
    jobs.discard = [this](std::size_t item) {
      std::lock_guard lock(mutex);
      discards.insert(item);
    };
    return jobs;
  }
};

TEST(MonitorPool, CommitsEveryItemOnceInOrderAfterItsWork) {
  struct Row {
    const char* name;
    std::size_t count;
    std::size_t workers;
    std::size_t workersUsed;  // never more than the items
  };
  const Row rows[] = {
      {.name = "one worker", .count = 40, .workers = 1, .workersUsed = 1},
      {.name = "four workers", .count = 40, .workers = 4, .workersUsed = 4},
      {.name = "more workers than items", .count = 3, .workers = 16, .workersUsed = 3},
      {.name = "one item", .count = 1, .workers = 4, .workersUsed = 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Recorder recorder(row.count);
    const OrderedRunEnd end = RunInItemOrder(row.count, row.workers, recorder.Jobs(row.count));
    EXPECT_EQ(end.committed, row.count);
    EXPECT_FALSE(end.endedByItem);
    std::vector<std::size_t> inOrder(row.count);
    for (std::size_t i = 0; i < row.count; ++i) inOrder[i] = i;
    EXPECT_EQ(recorder.commits, inOrder);
    EXPECT_FALSE(recorder.committedBeforeItsWork);
    EXPECT_TRUE(recorder.discards.empty());
    EXPECT_LE(recorder.workers.size(), row.workersUsed);
    EXPECT_LT(*recorder.workers.rbegin(), row.workersUsed);
  }
}

TEST(MonitorPool, AnItemThatEndsTheRunIsCommittedLastAndLaterWorkIsDiscarded) {
  for (const std::size_t workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    Recorder recorder(30);
    const OrderedRunEnd end = RunInItemOrder(30, workers, recorder.Jobs(30, 12));
    EXPECT_EQ(end.committed, 13u);
    EXPECT_TRUE(end.endedByItem);
    ASSERT_EQ(recorder.commits.size(), 13u);
    EXPECT_EQ(recorder.commits.back(), 12u);
    std::set<std::size_t> begunLater;
    for (const std::size_t item : recorder.begun) {
      if (item > 12) begunLater.insert(item);
    }
    EXPECT_EQ(recorder.discards, begunLater);
    if (workers == 1) {
      EXPECT_TRUE(begunLater.empty());
    }
  }
}

TEST(MonitorPool, AStopRequestHandsOutNothingFurther) {
  Recorder recorder(50);
  std::atomic<bool> stop{false};
  OrderedJobs jobs = recorder.Jobs(50);
  const auto work = jobs.work;
  jobs.work = [&](std::size_t item, std::size_t worker) {
    if (item == 5) stop = true;
    return work(item, worker);
  };
  jobs.stopRequested = [&] { return stop.load(); };
  const OrderedRunEnd end = RunInItemOrder(50, 2, jobs);
  EXPECT_FALSE(end.endedByItem);
  // Whatever was handed out before the request is committed, nothing is discarded, and
  // only the items under way when it came were handed out after item 5.
  EXPECT_GE(end.committed, 6u);
  EXPECT_LT(end.committed, 50u);
  EXPECT_EQ(recorder.begun.size(), end.committed);
  EXPECT_TRUE(recorder.discards.empty());
}

TEST(MonitorPool, WatchesTheAwaitedItemWhileItRuns) {
  std::atomic<int> watchesOfFirst{0};
  std::vector<std::size_t> watched;
  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t) {
    // The first item holds until the pass thread has looked at it twice while waiting.
    while (item == 0 && watchesOfFirst < 2) std::this_thread::sleep_for(1ms);
    return false;
  };
  jobs.watch = [&](std::size_t item) {
    watched.push_back(item);
    if (item == 0) ++watchesOfFirst;
  };
  jobs.commit = [](std::size_t) {};
  const OrderedRunEnd end = RunInItemOrder(3, 2, jobs);
  EXPECT_EQ(end.committed, 3u);
  EXPECT_GE(watchesOfFirst.load(), 2);
  // Every item is watched at least once, before its commit, in order.
  EXPECT_EQ(std::set<std::size_t>(watched.begin(), watched.end()), (std::set<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(std::is_sorted(watched.begin(), watched.end()));
}

TEST(MonitorPool, AFailingCommitWaitsForTheWorkersAndPropagates) {
  std::atomic<int> running{0};
  std::atomic<int> ended{0};
  OrderedJobs jobs;
  jobs.work = [&](std::size_t, std::size_t) {
    ++running;
    std::this_thread::sleep_for(1ms);
    ++ended;
    return false;
  };
  jobs.commit = [](std::size_t item) {
    if (item == 2) throw std::runtime_error("commit failed");
  };
  EXPECT_THROW(RunInItemOrder(20, 4, jobs), std::runtime_error);
  EXPECT_EQ(running.load(), ended.load());  // no worker outlived the run
}

TEST(MonitorPool, WorkerCountFollowsTheRequestTheHardwareAndTheItems) {
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(PassWorkerCount(0, 500), hardware);
  EXPECT_EQ(PassWorkerCount(3, 500), 3u);
  EXPECT_EQ(PassWorkerCount(8, 5), 5u);
  EXPECT_EQ(PassWorkerCount(0, 1), 1u);
  EXPECT_EQ(PassWorkerCount(4, 0), 1u);
}

}  // namespace
