#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

// The jobs of a run over items 0..count-1 (the monitors of a pass, in monitor order).
struct OrderedJobs {
  // The work of one item, on a worker thread; worker is 0..workers-1, so that a caller can
  // keep one set of tools (read block, tables) per worker. Returns true when the run must
  // end after this item (a failure, or a cancel seen during or right after it). Must not
  // throw.
  std::function<bool(std::size_t item, std::size_t worker)> work;
  // On the calling thread, once per item in item order, after the item's work has returned:
  // makes the item's results visible. The item whose work asked to end is committed too,
  // none after it.
  std::function<void(std::size_t item)> commit;
  // On the calling thread while it waits for the work of an item (the lowest one not yet
  // committed): once at once, then about every kWatchInterval. May be empty.
  std::function<void(std::size_t item)> watch;
  // On the calling thread after every worker has ended, once for every item past the last
  // committed one whose work had begun: its results are to be undone. May be empty.
  std::function<void(std::size_t item)> discard;
  // Asked before each item is handed out; true hands out no further item. May be empty.
  std::function<bool()> stopRequested;
};

struct OrderedRunEnd {
  std::size_t committed = 0;  // items 0..committed-1 were committed
  bool endedByItem = false;   // the last committed item's work asked to end
};

inline constexpr std::chrono::milliseconds kWatchInterval{25};

// Runs the items on min(workers, count) worker threads (at least one), handing them out in
// item order, and commits their results in item order on the calling thread, so that what
// the commits make visible is what one worker would have made visible. After an item asks
// to end, or once stopRequested holds, no further item is handed out; items handed out
// beyond the last committed one are discarded. Returns once every worker has ended. An
// exception from commit or watch ends the run (workers are waited for) and propagates.
OrderedRunEnd RunInItemOrder(std::size_t count, std::size_t workers, const OrderedJobs& jobs);

// The workers of a pass over items: requested when above 0, else one per hardware thread;
// never more than the items, never fewer than one.
std::size_t PassWorkerCount(std::int64_t requested, std::size_t items);
