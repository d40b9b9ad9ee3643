#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/folder_handle.h"
#include "platform/native_handle.h"

// The new text of one file, written under a temporary name beside the file and put in its
// place whole: Create, Write, Sync, then Place (or Discard). Until Place the final name
// holds what it held before; a writer killed on the way leaves only its temporary.
//
// The temporary is ".<final name>.<8 hex digits>.partial" (the final name cut so that the
// whole fits the file system's name limit), created exclusively and never through a link,
// with the permission bits of a regular file it replaces. While it is open it is locked,
// so that RemoveStaleTemporaries never takes it from a live writer. Failures name the
// final file. The folder must outlive the object.
//
// On Windows the writer opens the temporary without FILE_SHARE_DELETE instead of locking
// it, so a sweep cannot remove it while it is open; the write-back hint has no counterpart
// there and does nothing; Sync is FlushFileBuffers.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  // Releases the file; the temporary stays (Discard removes it).
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  Status Create(const FolderHandle& folder, const std::string& finalName);
  // Writes the bytes after those written before. Every few MiB the system is asked to
  // start writing them to the disk, so that Sync finds little left to wait for and the
  // disk works while the caller makes the next text.
  Status Write(std::string_view bytes);
  // Forces the text written so far to the disk.
  Status Sync();
  // Releases the file (and its lock); the temporary stays for Place or Discard.
  Status Close();
  // Renames the temporary over the final name; whatever stood there is replaced, a link
  // too, never followed. The folder is not synced (FolderHandle::Sync).
  Status Place();
  // Closes and removes the temporary; the final name is left as it was.
  void Discard();

  const std::string& Name() const { return name_; }
  const std::string& FinalName() const { return finalName_; }

 private:
  void StartWriteBack();
  // The final name's path, which failures name; made only for a failure.
  std::filesystem::path FinalPath() const { return folder_->Path() / finalName_; }

  const FolderHandle* folder_ = nullptr;
  NativeHandle handle_;
  std::uint64_t written_ = 0;     // bytes written so far
  std::uint64_t handedOver_ = 0;  // of those, the bytes whose writing to the disk was started
  std::string name_;
  std::string finalName_;
};

// The temporary name of a final name in a folder whose names hold at most nameMax bytes;
// random: 8 hex digits.
std::string TemporaryNameFor(std::string_view finalName, unsigned random, std::size_t nameMax);

// Whether a name has the form of a temporary (of finalName, when that is not empty).
bool IsTemporaryName(std::string_view name, std::string_view finalName = {});

// What SweepStaleTemporaries did: how many temporaries it removed, and why it could not
// look at them all or remove one (the first such failure; the rest of the sweep went on).
struct TemporarySweep {
  int removed = 0;
  Status failure = Status::Ok();
};

// Removes the temporaries that writers killed on the way left in folder: those of
// finalName, or all when it is empty. Regular files only, and none that a live writer
// still holds open.
TemporarySweep SweepStaleTemporaries(const FolderHandle& folder, std::string_view finalName = {});

// SweepStaleTemporaries for a caller that goes on whatever the sweep met: how many it
// removed.
int RemoveStaleTemporaries(const FolderHandle& folder, std::string_view finalName = {});

// Whether folder holds nothing but temporaries, or nothing at all: what a writer killed
// before it placed a file leaves. False when the folder cannot be listed, or is a link.
bool HoldsOnlyTemporaries(const std::filesystem::path& folder);
