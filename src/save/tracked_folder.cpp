#include "save/tracked_folder.h"

#include <algorithm>
#include <utility>

SaveStatus TrackedFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  SaveStatus created = [&] {
    std::lock_guard lock(guard_);
    return folder_.Create(name, sink);
  }();
  // Only what was created here: a name that failed may belong to something else.
  if (created.IsOk()) anyCreated_ = true;
  if (created.IsOk() && std::find(created_.begin(), created_.end(), name) == created_.end()) {
    created_.push_back(name);
  }
  return created;
}

SaveStatus TrackedFolder::Remove(const std::string& name) {
  SaveStatus removed = [&] {
    std::lock_guard lock(guard_);
    return folder_.Remove(name);
  }();
  if (removed.IsOk()) std::erase(created_, name);
  return removed;
}

SaveStatus TrackedFolder::RemoveAll() {
  SaveStatus result = SaveStatus::Ok();
  std::lock_guard lock(guard_);
  for (const std::string& name : created_) {
    SaveStatus removed = folder_.Remove(name);
    if (result.IsOk() && !removed.IsOk()) result = std::move(removed);
  }
  created_.clear();
  return result;
}
