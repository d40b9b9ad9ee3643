#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/entry.h"

struct TemporarySweep;

// Makes a folder (never through a link of its name): kExists when something already
// stands under the name.
enum class MadeFolder { kMade, kExists, kFailed };
MadeFolder MakeFolder(const std::filesystem::path& folder);

// Forces the entries of the folder at path (a link followed) to the disk (the name of a
// folder made in it, for one). Fails when the folder cannot be opened ("cannot sync F: ...")
// or synced.
Status SyncFolderAt(const std::filesystem::path& folder);

// Removes a folder when it is empty; anything else stays.
void RemoveEmptyFolder(const std::filesystem::path& folder);

// A regular file kept open after its name was replaced or removed, so that its data is
// freed only when the hold is let go (destroyed). Freeing a file's data can wait for the
// disk (a file system that discards every freed block does so there and then); holding
// it lets that happen where no other work waits for it. Moved, never copied or assigned.
class HeldFile {
 public:
  HeldFile() = default;
  ~HeldFile() { Release(); }
  HeldFile(HeldFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HeldFile& operator=(HeldFile&&) = delete;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool IsHeld() const { return fd_ >= 0; }
  void Release();

 private:
  friend class FolderHandle;
  int fd_ = -1;
};

// What FolderHandle::Lock came to: the lock taken, another holder has it, or it could not
// be asked for.
enum class LockOutcome { kTaken, kBusy, kFailed };

// A folder opened once, so that every name used through it lands in that very folder even
// if its path is meanwhile replaced, and so that what was placed in it can be forced to
// the disk. Entries are named relative to it and never looked up through a link.
class FolderHandle {
 public:
  FolderHandle() = default;
  ~FolderHandle() { Close(); }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  // Opens folder; a link at its own name is refused ("refused to write into F: it is a
  // link"), as is anything that is no folder.
  Status Open(const std::filesystem::path& folder);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Path() const { return path_; }
  FileIdentity Id() const { return id_; }
  // The longest entry name the folder's file system keeps.
  std::size_t NameMax() const { return nameMax_; }

  Entry Look(const std::string& name) const;
  // Holds the regular file under name, to be let go after the name was replaced or removed;
  // nothing is held for a missing name, a link or anything that is no regular file (none
  // of those is opened).
  HeldFile Hold(const std::string& name) const;
  // Renames from over to within the folder; whatever stood under to (a file, a link, a
  // FIFO) is replaced, never followed. Failures name to.
  Status Rename(const std::string& from, const std::string& to) const;
  // Removes a name that is no folder; a name already missing is no failure.
  Status Remove(const std::string& name) const;
  // Forces the folder's entries (names made, renamed or removed) to the disk.
  Status Sync() const;
  // The folder still stands under the path it was opened by: not moved away, removed or
  // replaced.
  bool StillAt() const;

  // Takes an exclusive lock on the open folder itself, without waiting, held until Close:
  // kBusy while another holder has it (another process, or another handle on the folder
  // in this process; every Open asks for the lock anew), kFailed with failure saying why
  // (a handle not open, too). Nothing is added to the folder. Taking it again is kTaken.
  LockOutcome Lock(Status& failure);
  bool Locked() const { return locked_; }

 private:
  // The files made and removed in the folder are named relative to its handle; how that
  // handle looks is the system's business, known only to the platform's own forms.
  friend class TemporaryFile;
  friend TemporarySweep SweepStaleTemporaries(const FolderHandle& folder, std::string_view finalName);
  int Descriptor() const { return fd_; }

  int fd_ = -1;
  bool locked_ = false;
  std::filesystem::path path_;
  FileIdentity id_;
  std::size_t nameMax_ = 255;
};
