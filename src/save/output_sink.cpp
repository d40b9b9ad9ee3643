#include "save/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

std::string Describe(const std::string& action, const std::filesystem::path& path, int error) {
  return action + " " + path.string() + ": " + std::strerror(error);
}

class FileSink final : public OutputSink {
 public:
  FileSink(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {
    buffer_.reserve(DiskFolder::kBufferBytes);
  }
  ~FileSink() override {
    if (fd_ >= 0) {
      ::close(fd_);  // only after a failure elsewhere: the pass already reports it
    }
  }

  SaveStatus Write(std::string_view text) override {
    if (buffer_.size() + text.size() > DiskFolder::kBufferBytes) {
      SaveStatus flushed = Flush();
      if (!flushed.IsOk()) return flushed;
    }
    if (text.size() >= DiskFolder::kBufferBytes) {
      return WriteThrough(text);
    }
    buffer_.append(text);
    return SaveStatus::Ok();
  }

  SaveStatus Close() override {
    SaveStatus flushed = Flush();
    const int fd = fd_;
    fd_ = -1;
    const bool closed = fd < 0 || ::close(fd) == 0;
    const int closeError = errno;
    if (!flushed.IsOk()) return flushed;
    if (!closed) return SaveStatus::Error(Describe("cannot close", path_, closeError));
    return SaveStatus::Ok();
  }

 private:
  SaveStatus Flush() {
    SaveStatus written = WriteThrough(buffer_);
    buffer_.clear();
    return written;
  }

  SaveStatus WriteThrough(std::string_view bytes) {
    if (bytes.empty()) return SaveStatus::Ok();
    if (fd_ < 0) return SaveStatus::Error("write after close: " + path_.string());
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return SaveStatus::Error(Describe("cannot write", path_, written < 0 ? errno : EIO));
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return SaveStatus::Ok();
  }

  int fd_;
  std::filesystem::path path_;
  std::string buffer_;
};

}  // namespace

DiskFolder::DiskFolder(std::filesystem::path folder, std::filesystem::path inputFolder)
    : folder_(std::move(folder)), inputFolder_(std::move(inputFolder)) {}

DiskFolder::~DiskFolder() {
  if (folderFd_ >= 0) ::close(folderFd_);
}

SaveStatus DiskFolder::Refused(const std::string& name, const char* why) const {
  return SaveStatus::Error("refused to write " + (folder_ / name).string() + ": " + why);
}

bool DiskFolder::IsInputFile(const FileId& id) const {
  for (const FileId& input : inputFiles_) {
    if (input == id) return true;
  }
  return false;
}

SaveStatus DiskFolder::OpenFolder() {
  if (folderFd_ >= 0) return SaveStatus::Ok();
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat entry {};
    if (::lstat(folder_.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
      return SaveStatus::Error("refused to write into " + folder_.string() + ": it is a link");
    }
    return SaveStatus::Error(Describe("cannot open", folder_, error));
  }
  struct stat opened {};
  ::fstat(fd, &opened);
  const FileId folderId{opened.st_dev, opened.st_ino};
  std::vector<FileId> inputs;
  if (!inputFolder_.empty()) {
    struct stat input {};
    if (::stat(inputFolder_.c_str(), &input) == 0 && FileId{input.st_dev, input.st_ino} == folderId) {
      ::close(fd);
      return SaveStatus::Error("refused to write into " + folder_.string() + ": it is the input folder");
    }
    // Both the names and, for links, what they lead to: a save reads the latter.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(inputFolder_, error)) {
      struct stat entry {};
      if (::lstat(item.path().c_str(), &entry) == 0) inputs.push_back({entry.st_dev, entry.st_ino});
      if (::stat(item.path().c_str(), &entry) == 0) inputs.push_back({entry.st_dev, entry.st_ino});
    }
  }
  folderFd_ = fd;
  inputFiles_ = std::move(inputs);
  return SaveStatus::Ok();
}

SaveStatus DiskFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  sink.reset();
  SaveStatus ready = OpenFolder();
  if (!ready.IsOk()) return ready;
  const std::filesystem::path path = folder_ / name;
  int fd = -1;
  struct stat entry {};
  if (::fstatat(folderFd_, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
    if (IsInputFile({entry.st_dev, entry.st_ino})) return Refused(name, "it is an input file");
    if (S_ISDIR(entry.st_mode)) return SaveStatus::Error(Describe("cannot create", path, EISDIR));
    if (S_ISREG(entry.st_mode) && entry.st_nlink == 1) {
      fd = ::openat(folderFd_, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return SaveStatus::Error(Describe("cannot create", path, errno));
      struct stat opened {};
      const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino &&
                        opened.st_nlink == 1;
      // Emptied only once it is known to be the plain file looked at, never an input.
      if (!same) {
        ::close(fd);
        return Refused(name, "it was replaced while it was opened");
      }
      if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return SaveStatus::Error(Describe("cannot create", path, error));
      }
    } else if (::unlinkat(folderFd_, name.c_str(), 0) != 0) {
      return SaveStatus::Error(Describe("cannot replace", path, errno));
    }
  } else if (errno != ENOENT) {
    return SaveStatus::Error(Describe("cannot create", path, errno));
  }
  if (fd < 0) {
    fd = ::openat(folderFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return SaveStatus::Error(Describe("cannot create", path, errno));
  }
  sink = std::make_unique<FileSink>(fd, path);
  return SaveStatus::Ok();
}

bool DiskFolder::HoldsFiles() {
  std::error_code error;
  const std::filesystem::directory_iterator entries(folder_, error);
  return !error && entries != std::filesystem::directory_iterator();
}

SaveStatus DiskFolder::Remove(const std::string& name) {
  SaveStatus ready = OpenFolder();
  if (!ready.IsOk()) return ready;
  if (::unlinkat(folderFd_, name.c_str(), 0) != 0 && errno != ENOENT) {
    return SaveStatus::Error(Describe("cannot remove", folder_ / name, errno));
  }
  return SaveStatus::Ok();
}
