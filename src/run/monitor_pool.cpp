#include "run/monitor_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class OrderedRun {
 public:
  OrderedRun(std::size_t count, const OrderedJobs& jobs)
      : jobs_(jobs), count_(count), endAt_(count), begun_(count, 0), done_(count, 0), ends_(count, 0) {}

  OrderedRunEnd Run(std::size_t workers);

 private:
  void Work(std::size_t worker);
  bool TakeItem(std::size_t& item);
  void StartWorkers(std::size_t workers);
  void StopWorkers();
  // Waits until item's work has returned (true) or it will never be handed out (false).
  bool AwaitItem(std::size_t item);

  const OrderedJobs& jobs_;
  const std::size_t count_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;  // the next item to hand out
  std::size_t endAt_;     // items from here on are never handed out
  std::size_t activeWorkers_ = 0;
  std::vector<char> begun_;  // per item: handed out
  std::vector<char> done_;   // per item: work returned
  std::vector<char> ends_;   // per item: work asked the run to end
  std::vector<std::thread> threads_;
};

bool OrderedRun::TakeItem(std::size_t& item) {
  std::lock_guard lock(mutex_);
  if (next_ < endAt_ && jobs_.stopRequested && jobs_.stopRequested()) {
    endAt_ = next_;
    changed_.notify_all();
  }
  if (next_ >= endAt_) return false;
  item = next_++;
  begun_[item] = 1;
  return true;
}

void OrderedRun::Work(std::size_t worker) {
  std::size_t item = 0;
  while (TakeItem(item)) {
    const bool end = jobs_.work(item, worker);
    std::lock_guard lock(mutex_);
    done_[item] = 1;
    ends_[item] = end ? 1 : 0;
    if (end) endAt_ = std::min(endAt_, item + 1);
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  --activeWorkers_;
  changed_.notify_all();
}

void OrderedRun::StartWorkers(std::size_t workers) {
  threads_.reserve(workers);
  for (std::size_t worker = 0; worker < workers; ++worker) {
    {
      std::lock_guard lock(mutex_);
      ++activeWorkers_;
    }
    try {
      threads_.emplace_back([this, worker] { Work(worker); });
    } catch (const std::system_error&) {
      std::lock_guard lock(mutex_);
      --activeWorkers_;
      // Fewer threads than asked for still do every item; none at all is a failure.
      if (threads_.empty()) throw;
      return;
    }
  }
}

void OrderedRun::StopWorkers() {
  {
    std::lock_guard lock(mutex_);
    endAt_ = std::min(endAt_, next_);
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

bool OrderedRun::AwaitItem(std::size_t item) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (done_[item]) return true;
    if (item >= endAt_ || activeWorkers_ == 0) return false;
    if (changed_.wait_for(lock, kWatchInterval) == std::cv_status::timeout && jobs_.watch) {
      lock.unlock();
      jobs_.watch(item);
      lock.lock();
    }
  }
}

OrderedRunEnd OrderedRun::Run(std::size_t workers) {
  // Workers are always waited for, also when a commit throws: none may outlive the jobs.
  struct Joiner {
    OrderedRun& run;
    ~Joiner() { run.StopWorkers(); }
  };
  OrderedRunEnd end;
  {
    const Joiner joiner{*this};
    StartWorkers(std::max<std::size_t>(1, std::min(workers, count_)));
    for (std::size_t item = 0; item < count_; ++item) {
      if (jobs_.watch) jobs_.watch(item);
      if (!AwaitItem(item)) break;
      jobs_.commit(item);
      end.committed = item + 1;
      if (ends_[item]) {
        end.endedByItem = true;
        break;
      }
    }
  }
  if (jobs_.discard) {
    for (std::size_t item = end.committed; item < count_; ++item) {
      if (begun_[item]) jobs_.discard(item);
    }
  }
  return end;
}

}  // namespace

OrderedRunEnd RunInItemOrder(std::size_t count, std::size_t workers, const OrderedJobs& jobs) {
  if (count == 0) return {};
  OrderedRun run(count, jobs);
  return run.Run(workers);
}

std::size_t PassWorkerCount(std::int64_t requested, std::size_t items) {
  std::size_t workers = std::thread::hardware_concurrency();
  if (requested > 0) workers = static_cast<std::size_t>(requested);
  return std::max<std::size_t>(1, std::min(workers, items));
}
