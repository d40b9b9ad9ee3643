#include "save/run_folder.h"

LockOutcome RunFolder::Claim(Status& failure) {
  auto handle = std::make_unique<FolderHandle>();
  if (Status opened = handle->Open(path_); !opened.IsOk()) {
    failure = std::move(opened);
    return LockOutcome::kFailed;
  }
  const LockOutcome locked = handle->Lock(failure);
  if (locked == LockOutcome::kTaken) handle_ = std::move(handle);
  return locked;
}

void RunFolder::Abandon() {
  // Removed while the lock still holds it, so no other save takes it up in between.
  if (created_ && !path_.empty()) RemoveEmptyFolder(path_);
  handle_.reset();
}
