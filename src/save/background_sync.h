#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "base/status.h"
#include "platform/temporary_file.h"

// Forces finished temporaries to the disk, then closes them, on a thread of its own, so that
// a save's worker goes on to its next monitor while the disk catches up; the file takes its
// name only once Await has told that it is on the disk. Files are taken in the order they
// are handed over. At most kMaxWaiting wait at a time (Hand waits while that many do), which
// bounds the files held open. Safe to call from several threads.
class BackgroundSync {
 public:
  static constexpr std::size_t kMaxWaiting = 64;

  BackgroundSync() = default;
  // Waits for every file handed over.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Takes the file whose text is complete, under its final name. Without a thread to give
  // it to, the file is synced and closed before Hand returns.
  void Hand(const std::string& name, std::unique_ptr<TemporaryFile> file);
  // Waits until the file handed over under name is synced and closed: Ok, or why not. Ok
  // for a name not handed over (or forgotten).
  Status Await(const std::string& name);
  // Lets go of the name, once its file took its name or its text is to be dropped: a file
  // still waiting is closed without being synced, one being synced is waited for, and how
  // it ended is forgotten.
  void Forget(const std::string& name);

 private:
  void Run();
  bool Pending(const std::string& name) const;

  // Guards waiting_, inHand_, ended_, stopping_ and the start of thread_. The innermost
  // lock: a caller may hold its own when it calls in (a save holds its folder guard around
  // Place and Discard, which wait here), the thread takes no lock but this one, and no file
  // is synced, closed or dropped while it is held. Every change under it is told on
  // changed_, which Hand, Await, Forget and the thread wait on.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::unique_ptr<TemporaryFile>>> waiting_;
  std::optional<std::string> inHand_;    // the name being synced
  std::map<std::string, Status> ended_;  // name -> how its sync and close ended
  bool stopping_ = false;
  std::thread thread_;
};
