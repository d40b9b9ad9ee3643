#include "report/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::string Describe(const std::string& action, const std::filesystem::path& path, int error) {
  return action + " " + path.string() + ": " + std::strerror(error);
}

// A fresh hidden file beside path; -1 (with errno) when none can be created.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(getpid()));
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    temporary = path.parent_path() / ("." + path.filename().string() + suffix);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

SaveStatus WriteFileWhole(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return SaveStatus::Error(Describe("cannot create a file beside", path, errno));
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return SaveStatus::Error(Describe("cannot write", temporary, error));
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return SaveStatus::Error(Describe("cannot write", temporary, error));
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return SaveStatus::Error(Describe("cannot replace", path, error));
  }
  return SaveStatus::Ok();
}
