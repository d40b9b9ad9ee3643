/*
 * Builds Entry values from stat results and lists folders on POSIX. FolderEntryNames opens the
 * folder as a descriptor and hands it to ListNames, which takes it over and closes it on every
 * path.
 */
#include "platform/entry_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_error.h"

namespace {

// Maps the file type bits of st_mode to an EntryKind; a type that none of the tests match is
// kOther.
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
  // Device and inode number together identify the file, so two names of one file compare equal.
  entry.id = FileIdentity(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino));
  // 07777 keeps the permission, set-user, set-group and sticky bits and drops the type bits.
  entry.permissions = static_cast<unsigned>(info.st_mode & 07777);
  entry.links = static_cast<std::uint64_t>(info.st_nlink);
  return entry;
}

Entry LookAt(const std::filesystem::path& path, bool followLinks) {
  struct stat info {};
  const int looked = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  // Any failed look, not only a missing name, gives the default Entry: kMissing with an unknown
  // identity.
  return looked == 0 ? EntryFromStat(info) : Entry{};
}

Status CheckFolderStands(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return PosixError("cannot open", folder, errno);
  if (!S_ISDIR(info.st_mode)) return PosixError("cannot open", folder, ENOTDIR);
  return Status::Ok();
}

Status ListNames(int fd, const std::filesystem::path& folder, const std::function<void(const std::string&)>& take) {
  DIR* entries = ::fdopendir(fd);
  if (entries == nullptr) {
    const int error = errno;
    ::close(fd);
    return PosixError("cannot list", folder, error);
  }
  while (true) {
    // Cleared before each readdir, since a null result means either the end or a failure, and only
    // errno tells them apart.
    errno = 0;
    const dirent* item = ::readdir(entries);
    if (item == nullptr) break;
    const std::string name = item->d_name;
    if (name != "." && name != "..") take(name);
  }
  const int error = errno;
  ::closedir(entries);
  return error == 0 ? Status::Ok() : PosixError("cannot list", folder, error);
}

std::vector<std::string> FolderEntryNames(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  std::vector<std::string> names;
  if (!ListNames(fd, folder, [&names](const std::string& name) { names.push_back(name); }).IsOk()) return {};
  return names;
}
