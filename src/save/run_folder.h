#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "base/status.h"
#include "platform/folder_handle.h"

// The run folder of one save, from its start to the last file placed: the folder opened
// once, with the save's exclusive lock taken on that very handle, so that the folder the
// lock holds is the folder the files go into, whatever its path comes to name meanwhile.
// Empty in a preview. Moved, never copied; the lock ends when the folder is let go.
class RunFolder {
 public:
  RunFolder() = default;
  // The folder at path, not yet opened; created: the save start made it.
  RunFolder(std::filesystem::path path, bool created) : path_(std::move(path)), created_(created) {}

  // Opens the folder (a link at its name is refused, as is anything that is no folder) and
  // takes its lock without waiting: kBusy when another save holds it, kFailed when it
  // cannot be opened or locked (failure says why). Nothing is held unless kTaken.
  LockOutcome Claim(Status& failure);

  // Claimed, and not let go since.
  bool Held() const { return handle_ && handle_->Locked(); }
  // The folder the files go into; only while Held.
  const FolderHandle& Handle() const { return *handle_; }
  const std::filesystem::path& Path() const { return path_; }
  // The save start made the folder.
  bool Created() const { return created_; }

  // Lets the folder go: the lock ends, the folder and what it holds stay.
  void Release() { handle_.reset(); }
  // Lets the folder go, and removes it when the save start made it and it holds nothing:
  // the one step for a start that was refused after the folder was made, and for a save
  // that ended before it placed a file.
  void Abandon();

 private:
  std::unique_ptr<FolderHandle> handle_;
  std::filesystem::path path_;
  bool created_ = false;
};
