#include "platform/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

Entry FromStat(const struct stat& info) {
  Entry entry;
  entry.id = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
  entry.permissions = static_cast<unsigned>(info.st_mode & 07777);
  entry.links = static_cast<unsigned long long>(info.st_nlink);
  if (S_ISREG(info.st_mode)) {
    entry.kind = EntryKind::kRegular;
  } else if (S_ISDIR(info.st_mode)) {
    entry.kind = EntryKind::kFolder;
  } else if (S_ISLNK(info.st_mode)) {
    entry.kind = EntryKind::kLink;
  } else {
    entry.kind = EntryKind::kOther;
    entry.otherKind = S_ISFIFO(info.st_mode)                           ? "a FIFO"
                      : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                      : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                       : "not a regular file";
  }
  return entry;
}

}  // namespace

std::string EntryKindText(const Entry& entry) {
  switch (entry.kind) {
    case EntryKind::kMissing:
      return "missing";
    case EntryKind::kRegular:
      return "a regular file";
    case EntryKind::kFolder:
      return "a folder";
    case EntryKind::kLink:
      return "a link";
    case EntryKind::kOther:
      break;
  }
  return entry.otherKind;
}

Entry LookAt(const std::filesystem::path& path, bool followLinks) {
  struct stat info {};
  const int looked = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  return looked == 0 ? FromStat(info) : Entry{};
}

MadeFolder MakeFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return MadeFolder::kMade;
  return errno == EEXIST ? MadeFolder::kExists : MadeFolder::kFailed;
}

Status SyncFolderAt(const std::filesystem::path& folder) {
  FolderHandle handle;
  if (!handle.Open(folder).IsOk()) return Status::Ok();
  return handle.Sync();
}

void RemoveEmptyFolder(const std::filesystem::path& folder) {
  ::rmdir(folder.c_str());  // fails, and so keeps the folder, unless it is empty
}

Status FolderHandle::Open(const std::filesystem::path& folder) {
  Close();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (LookAt(folder).kind == EntryKind::kLink) {
      return Status::Error("refused to write into " + folder.string() + ": it is a link");
    }
    return Status::SystemError("cannot open", folder, error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::SystemError("cannot open", folder, error);
  }
  fd_ = fd;
  path_ = folder;
  id_ = FromStat(info).id;
  const long limit = ::fpathconf(fd, _PC_NAME_MAX);
  nameMax_ = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  return Status::Ok();
}

void FolderHandle::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Entry FolderHandle::Look(const std::string& name) const {
  struct stat info {};
  if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return FromStat(info);
}

Status FolderHandle::Rename(const std::string& from, const std::string& to) const {
  if (::renameat(fd_, from.c_str(), fd_, to.c_str()) != 0) {
    return Status::SystemError("cannot replace", path_ / to, errno);
  }
  return Status::Ok();
}

Status FolderHandle::Remove(const std::string& name) const {
  if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
    return Status::SystemError("cannot remove", path_ / name, errno);
  }
  return Status::Ok();
}

Status FolderHandle::Sync() const {
  // Some file systems cannot sync a folder at all (EINVAL): their entries are as safe as
  // they can be made.
  if (::fsync(fd_) != 0 && errno != EINVAL) return Status::SystemError("cannot write", path_, errno);
  return Status::Ok();
}

bool FolderHandle::StillAt() const {
  const Entry now = LookAt(path_);
  return now.kind == EntryKind::kFolder && now.id == id_;
}
