#pragma once

#include <atomic>
#include <functional>
#include <thread>

// A background thread for one pass. IsRunning() reads true from the moment Start()
// returns and false once the body has returned, so the controller tick only asks and
// never waits. The body must return on success, failure and cancellation alike.
class PassThread {
 public:
  PassThread() = default;
  PassThread(const PassThread&) = delete;
  PassThread& operator=(const PassThread&) = delete;
  // Waits for a body still running; the owner cancels it first.
  ~PassThread();

  // Runs body on a new thread. Must not be called while IsRunning().
  void Start(std::function<void()> body);
  bool IsRunning() const { return running_.load(); }
  // Blocks until the body has returned (no-op when nothing was started).
  void Wait();

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
};
