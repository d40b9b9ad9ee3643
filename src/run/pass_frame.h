#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/status.h"
#include "run/monitor_report.h"
#include "run/pass_end.h"
#include "run/pass_output.h"
#include "run/pass_signals.h"

// What a pass hands the frame for the monitors (items) it runs, in its order.
struct PassItems {
  std::size_t count = 0;
  std::size_t workers = 1;  // PassWorkerCount of the pass
  // The monitor of an item, for the afterMonitor hook.
  std::function<int(std::size_t item)> monitorOf;
  // On a worker: the item's work; a failure ends the pass with this item. An exception
  // thrown by it is taken as a failure with its text.
  std::function<Status(std::size_t item, std::size_t worker)> work;
  // On the worker, when work threw: drops what the worker had begun (open outputs). May be
  // empty.
  std::function<void(std::size_t worker)> abandon;
  // On the calling thread while the item is in hand (RunInItemOrder's watch). May be empty.
  std::function<void(std::size_t item)> watch;
  // On the calling thread in item order: shows the item's results, given what its work
  // returned, and returns the item's own end; a failure (its files could not take their
  // names) ends the pass with this item.
  std::function<Status(std::size_t item, Status worked)> commit;
  // An item whose work had begun after the pass ended: its results are undone. May be empty.
  std::function<void(std::size_t item)> discard;
  // Once every item was committed without a cancel: what must still hold for the pass to
  // be complete. May be empty.
  std::function<Status()> finish;
};

// The one frame of every pass over monitors: runs the items on the worker pool in item
// order, turns an exception of an item into its failure, tests the cancel flag after every
// item (and before handing one out), calls the afterMonitor hook once an item's work and
// cancel test are done, and says how the pass ended: failed with the first item that
// failed (nothing is committed after it; items past it are discarded), cancelled when an
// item saw the cancel or it was set at the end, else what finish says. Returns once every
// worker has ended. Exceptions from commit, watch or finish propagate (see GuardPass).
PassEnd RunPassItems(const PassSignals& passSignals, const PassItems& items);

// Runs a whole pass; an exception thrown by it (resources exhausted, a platform failure)
// ends the pass as a failure with its text, on the pass's thread.
PassEnd GuardPass(const std::function<PassEnd()>& pass);

// The texts a pass ends with, on its status line and as the last line of its log.
struct PassEndTexts {
  PassSide side = PassSide::kScan;
  std::string complete;   // "Scan complete", "Save complete", "Preview complete"
  std::string cancelled;  // "Scan cancel", ...
  std::string failed;     // "Scan error", "Save error" (a preview's too)
};

// Writes the status text and the log line of how the pass ended (red unless complete),
// the log line ended by the output's line end.
void WritePassEnd(const PassOutput& output, const PassEndTexts& texts, const PassEnd& end);
