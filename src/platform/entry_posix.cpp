#include "platform/entry_posix.h"

#include <cerrno>

#include "platform/posix_error.h"

namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kRegular;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  if (S_ISFIFO(mode)) return EntryKind::kFifo;
  if (S_ISCHR(mode)) return EntryKind::kCharacterDevice;
  if (S_ISBLK(mode)) return EntryKind::kBlockDevice;
  if (S_ISSOCK(mode)) return EntryKind::kSocket;
  return EntryKind::kOther;
}

}  // namespace

Entry EntryFromStat(const struct stat& info) {
  Entry entry;
  entry.kind = KindOf(info.st_mode);
  entry.id = FileIdentity(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino));
  entry.permissions = static_cast<unsigned>(info.st_mode & 07777);
  entry.links = static_cast<std::uint64_t>(info.st_nlink);
  return entry;
}

Entry LookAt(const std::filesystem::path& path, bool followLinks) {
  struct stat info {};
  const int looked = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  return looked == 0 ? EntryFromStat(info) : Entry{};
}

Status CheckFolderStands(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return PosixError("cannot open", folder, errno);
  if (!S_ISDIR(info.st_mode)) return PosixError("cannot open", folder, ENOTDIR);
  return Status::Ok();
}
