#include "ui/pass_thread.h"

#include <utility>

PassThread::~PassThread() { Wait(); }

void PassThread::Start(std::function<void()> body) {
  Wait();  // the previous body has returned; release its thread
  running_.store(true);
  thread_ = std::thread([this, body = std::move(body)] {
    body();
    // The store publishes everything the body wrote to whoever sees it false.
    running_.store(false);
  });
}

void PassThread::Wait() {
  if (thread_.joinable()) {
    thread_.join();
  }
}
