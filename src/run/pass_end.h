#pragma once

#include <utility>

#include "base/status.h"

// How a pass ended: every candidate done, cancelled (ThreadKill seen), or failed.
enum class PassResult { kComplete, kCancelled, kFailed };

// How a scan, save or report pass ended, for the front ends to act on: the batch program's
// exit status, the reason shown beside "Scan error" or "Save error", the removal of a run
// folder that stayed empty.
struct PassEnd {
  PassResult result = PassResult::kFailed;
  Status status = Status::Ok();  // which file failed and why, when the pass failed
  bool outputCreated = false;    // a save created at least one output file

  static PassEnd Complete() { return {PassResult::kComplete}; }
  static PassEnd Cancelled() { return {PassResult::kCancelled}; }
  static PassEnd Failed(Status why) { return {PassResult::kFailed, std::move(why)}; }

  bool IsComplete() const { return result == PassResult::kComplete; }
};
