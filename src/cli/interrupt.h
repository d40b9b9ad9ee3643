#pragma once

#include <atomic>

// While the guard lives, Ctrl-C (SIGINT) sets the flag instead of ending the program, so a
// running pass sees its cancel request and ends with its own "cancel" texts.
class InterruptToFlag {
 public:
  explicit InterruptToFlag(std::atomic<bool>& flag);
  ~InterruptToFlag();
  InterruptToFlag(const InterruptToFlag&) = delete;
  InterruptToFlag& operator=(const InterruptToFlag&) = delete;

  // Whether Ctrl-C arrived while the guard lived.
  bool Interrupted() const;
};
