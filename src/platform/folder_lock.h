#pragma once

#include <filesystem>

#include "base/status.h"

// An exclusive lock on a folder, held while the object lives, seen by every process of the
// machine that asks for the same lock (flock on the folder itself, so nothing is added to
// the folder). Two locks taken in one process exclude each other too.
class FolderLock {
 public:
  enum class Outcome { kTaken, kBusy, kFailed };

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on folder without waiting (a link is not followed): kBusy when another
  // holder has it, kFailed when the folder cannot be opened (failure then says why).
  Outcome Take(const std::filesystem::path& folder, Status& failure);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};
