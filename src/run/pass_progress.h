#pragma once

#include <atomic>
#include <cstdint>

// How far a running pass has come, for a progress display that polls it from another
// thread. One pass thread writes at a time; its counting is a relaxed load and store, no
// dearer than a plain store, so the pass pays nothing it would notice. A reader may see the
// monitor and the count from moments apart, which a display a few times a second does not
// mind.
class PassProgress {
 public:
  // Starts anew: no monitor, nothing done. Called before a pass starts.
  void Reset() {
    monitor_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
  }
  // The pass takes up this monitor (kLightControllerMonitor for the light controller).
  void StartMonitor(int monitor) { monitor_.store(monitor, std::memory_order_relaxed); }
  // One more reading scanned, or one more bin completed.
  void CountOne() { done_.store(done_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  // Readings or bins done so far, as counted elsewhere (a pass whose workers count apart).
  void SetDone(std::int64_t done) { done_.store(done, std::memory_order_relaxed); }

  // The monitor in hand; 0 before the first.
  int Monitor() const { return monitor_.load(std::memory_order_relaxed); }
  // Readings or bins done since Reset.
  std::int64_t Done() const { return done_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int> monitor_{0};
  std::atomic<std::int64_t> done_{0};
};
