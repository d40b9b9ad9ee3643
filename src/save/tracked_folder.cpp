#include "save/tracked_folder.h"

#include <algorithm>
#include <utility>

Status TrackedFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  Status created = [&] {
    std::lock_guard lock(guard_);
    return folder_.Create(name, sink);
  }();
  if (created.IsOk()) {
    std::erase(removals_, name);
    if (std::find(created_.begin(), created_.end(), name) == created_.end()) created_.push_back(name);
  }
  return created;
}

Status TrackedFolder::Place(const std::string& /*name*/) { return Status::Ok(); }

void TrackedFolder::Discard(const std::string& name) {
  if (std::find(created_.begin(), created_.end(), name) == created_.end()) return;
  std::lock_guard lock(guard_);
  folder_.Discard(name);
  std::erase(created_, name);
}

Status TrackedFolder::Remove(const std::string& name) {
  Discard(name);
  if (std::find(removals_.begin(), removals_.end(), name) == removals_.end()) removals_.push_back(name);
  return Status::Ok();
}

Status TrackedFolder::PlaceAll() {
  int kept = 0;
  return PlaceWhole(false, kept);
}

Status TrackedFolder::PlaceCut(int& kept) {
  kept = 0;
  return PlaceWhole(true, kept);
}

Status TrackedFolder::PlaceWhole(bool cut, int& kept) {
  // Every file must be on the disk before the first takes its name: a monitor's files change
  // together or not at all. The wait holds no lock, so the workers go on creating files.
  for (const std::string& name : created_) {
    if (Status written = folder_.Written(name); !written.IsOk()) return written;
  }
  Status changed = PlaceAndRemove(cut, kept);
  // The files whose names were taken are freed once no worker waits for the guard: freeing
  // their data can take as long as the disk needs to hear of every block.
  folder_.ReleaseReplaced();
  return changed;
}

Status TrackedFolder::PlaceAndRemove(bool cut, int& kept) {
  std::lock_guard lock(guard_);
  // A cut monitor's tubes without lines may yet have had them: their earlier files stay.
  if (cut) removals_.clear();
  if (created_.empty() && removals_.empty()) return Status::Ok();  // a monitor without files
  while (!created_.empty()) {
    const std::string& name = created_.front();
    if (cut && folder_.Holds(name)) {
      folder_.Discard(name);
      ++kept;
    } else if (Status placed = folder_.Place(name); !placed.IsOk()) {
      return placed;
    }
    created_.erase(created_.begin());
  }
  for (const std::string& name : removals_) {
    Status removed = folder_.Remove(name);
    if (!removed.IsOk()) return removed;
  }
  removals_.clear();
  return folder_.Sync();
}

void TrackedFolder::DiscardAll() {
  std::lock_guard lock(guard_);
  for (const std::string& name : created_) folder_.Discard(name);
  created_.clear();
  removals_.clear();
}
