#pragma once

#include <atomic>

#include "platform/stop_request.h"

// While the guard lives, Ctrl-C (SIGINT) and SIGTERM set the flag instead of ending the
// program, so a running pass sees its cancel request, ends with its own "cancel" texts and
// the log so far is printed. The handlers restart no system call, so a signal also ends a
// read that waits, and the reader, back from it, sees the flag.
class InterruptToFlag {
 public:
  explicit InterruptToFlag(std::atomic<bool>& flag);
  InterruptToFlag(const InterruptToFlag&) = delete;
  InterruptToFlag& operator=(const InterruptToFlag&) = delete;

  // Whether a signal arrived while the guard lived.
  bool Interrupted() const;
  // The exit status of a pass that a signal cancelled: 143 after SIGTERM, else 130, as a
  // shell reports a program that the signal ended.
  int CancelledExitStatus() const;

 private:
  StopRequestsToFlag requests_;
};
