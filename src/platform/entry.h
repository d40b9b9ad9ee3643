#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"

// What stands under a name, looked at without following a link at the name itself.
enum class EntryKind {
  kMissing,
  kRegular,
  kFolder,
  kLink,
  kFifo,
  kCharacterDevice,
  kBlockDevice,
  kSocket,
  kOther,  // something the system has that none of the above is
};

// Which file an entry is, whatever its name: equal for two names of one file. A file whose
// identity the system cannot tell (a failed look, a file system without file numbers) has
// an unknown identity, and an unknown identity is the same as nothing, not even itself, so
// that no guard that compares identities ever takes two unknown files for one.
class FileIdentity {
 public:
  FileIdentity() = default;
  FileIdentity(std::uint64_t volume, std::uint64_t file) : known_(true), volume_(volume), file_(file) {}

  bool Known() const { return known_; }
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.known_ && b.known_ && a.volume_ == b.volume_ && a.file_ == b.file_;
  }

 private:
  bool known_ = false;
  std::uint64_t volume_ = 0;
  std::uint64_t file_ = 0;
};

struct Entry {
  EntryKind kind = EntryKind::kMissing;
  FileIdentity id;
  unsigned permissions = 0;  // the permission bits (07777)
  std::uint64_t links = 0;   // names the item has
};

// Looks at path; followLinks looks at what a link leads to instead. kMissing when nothing
// can be looked at there.
Entry LookAt(const std::filesystem::path& path, bool followLinks = false);

// "a link", "a folder", "a FIFO", "a device", ...: what an entry that is no regular file is,
// for the reason of a refusal ("cannot replace P: it is a link").
std::string EntryKindText(const Entry& entry);

// "not a regular file but a FIFO": why a file that a pass reads was refused, naming the kind
// exactly ("a character device").
std::string NotRegularReason(const Entry& entry);

// Whether a folder (a link followed) stands at path: fine, or why not ("cannot open F: No
// such file or directory" for one moved away or removed, "Not a directory"). Only looked
// at, so a folder whose files may be opened but whose list may not is fine too.
Status CheckFolderStands(const std::filesystem::path& folder);

// The names of the entries of the folder at path (a link at its name followed), "." and
// ".." left out, in the order the system lists them; empty when the folder cannot be
// listed to its end.
std::vector<std::string> FolderEntryNames(const std::filesystem::path& folder);
