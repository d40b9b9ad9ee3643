/*
 * Runs a single thread, started by the first Hand, that takes named temporary files from a queue,
 * syncs and closes each outside the lock, and records each outcome by name in ended_. Await and
 * Forget wait on the one condition variable until a name is neither queued nor in hand. The
 * destructor sets stopping_, so the thread drains the queue and then exits.
 */
#include "save/background_sync.h"

#include <algorithm>
#include <system_error>

namespace {

Status SyncAndClose(TemporaryFile& file) {
  const Status synced = file.Sync();
  const Status closed = file.Close();
  // A failed sync outranks the close's result, and the close still runs after a failed sync.
  return synced.IsOk() ? closed : synced;
}

}  // namespace

BackgroundSync::~BackgroundSync() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void BackgroundSync::Hand(const std::string& name, std::unique_ptr<TemporaryFile> file) {
  std::unique_lock lock(mutex_);
  // A stale outcome left by an earlier file of the same name must not answer the next Await.
  ended_.erase(name);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // The thread could not start, so the file is synced here, with the lock released so other
      // callers are not held up by disk work.
      lock.unlock();
      Status ended = SyncAndClose(*file);
      lock.lock();
      ended_.insert_or_assign(name, std::move(ended));
      return;
    }
  }
  changed_.wait(lock, [&] { return waiting_.size() < kMaxWaiting; });
  waiting_.emplace_back(name, std::move(file));
  changed_.notify_all();
}

bool BackgroundSync::Pending(const std::string& name) const {
  if (inHand_ == name) return true;
  for (const auto& [waitingName, file] : waiting_) {
    if (waitingName == name) return true;
  }
  return false;
}

Status BackgroundSync::Await(const std::string& name) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !Pending(name); });
  const auto found = ended_.find(name);
  return found == ended_.end() ? Status::Ok() : found->second;
}

void BackgroundSync::Forget(const std::string& name) {
  std::unique_ptr<TemporaryFile> unsynced;
  {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(waiting_.begin(), waiting_.end(),
                                     [&](const auto& item) { return item.first == name; });
    if (queued != waiting_.end()) {
      unsynced = std::move(queued->second);
      waiting_.erase(queued);
      changed_.notify_all();  // room for a further file
    }
    // A file the thread has already taken is waited for here, not closed.
    changed_.wait(lock, [&] { return !Pending(name); });
    ended_.erase(name);
  }
  if (unsynced) {
    [[maybe_unused]] const Status closed = unsynced->Close();
  }
}

void BackgroundSync::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    // Only reached once stopping_ is set: queued files are finished first, so the destructor waits
    // for every file handed over.
    if (waiting_.empty()) return;
    auto [name, file] = std::move(waiting_.front());
    waiting_.pop_front();
    inHand_ = name;
    changed_.notify_all();  // room for a further file
    lock.unlock();
    Status ended = SyncAndClose(*file);
    file.reset();
    lock.lock();
    ended_.insert_or_assign(name, std::move(ended));
    inHand_.reset();
    changed_.notify_all();
  }
}
