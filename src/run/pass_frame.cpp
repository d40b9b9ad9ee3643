#include "run/pass_frame.h"

#include <atomic>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "run/monitor_pool.h"

namespace {

// An exception as a failure: its text, or a word for one that has none to give.
Status FailureOf(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(std::move(thrown));
  } catch (const std::exception& error) {
    return Status::Error(error.what());
  } catch (...) {
    return Status::Error("unexpected failure");
  }
}

}  // namespace

PassEnd RunPassItems(const PassSignals& passSignals, const PassItems& items) {
  // Each item's status is written by the worker that ran it and read when it is committed,
  // after the pool has seen its work return.
  std::vector<Status> worked(items.count, Status::Ok());
  std::atomic<bool> failed{false};
  std::optional<Status> failure;

  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t worker) {
    // Resources exhausted or a platform failure: reported in item order, like any failure.
    try {
      worked[item] = items.work(item, worker);
    } catch (...) {
      if (items.abandon) items.abandon(worker);
      worked[item] = FailureOf(std::current_exception());
    }
    const bool end = !worked[item].IsOk() || passSignals.Cancelled();
    passSignals.AfterMonitor(items.monitorOf(item));
    return end;
  };
  jobs.watch = items.watch;
  jobs.commit = [&](std::size_t item) {
    if (failed.load()) {
      // Past the item that ended the pass: as if one worker had never reached it.
      if (items.discard) items.discard(item);
      return;
    }
    Status committed = items.commit(item, std::move(worked[item]));
    if (!committed.IsOk()) {
      failure = std::move(committed);
      failed.store(true);
    }
  };
  jobs.discard = items.discard;
  jobs.stopRequested = [&] { return passSignals.Cancelled() || failed.load(); };
  const OrderedRunEnd end = RunInItemOrder(items.count, items.workers, jobs);

  if (failure) return PassEnd::Failed(std::move(*failure));
  if (end.endedByItem || passSignals.Cancelled()) return PassEnd::Cancelled();
  if (items.finish) {
    if (Status finished = items.finish(); !finished.IsOk()) return PassEnd::Failed(std::move(finished));
  }
  return PassEnd::Complete();
}

PassEnd GuardPass(const std::function<PassEnd()>& pass) {
  try {
    return pass();
  } catch (...) {
    return PassEnd::Failed(FailureOf(std::current_exception()));
  }
}

void WritePassEnd(const PassOutput& output, const PassEndTexts& texts, const PassEnd& end) {
  const std::string* text = &texts.failed;
  if (end.result == PassResult::kComplete) text = &texts.complete;
  if (end.result == PassResult::kCancelled) text = &texts.cancelled;
  const bool alarm = end.result != PassResult::kComplete;
  if (texts.side == PassSide::kScan) {
    output.WriteScanStatus(*text, alarm);
  } else {
    output.WriteSaveStatus(*text, alarm);
  }
  output.WriteLog(*text + output.lineEnd);
}
