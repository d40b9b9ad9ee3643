/*
 * Reads a byte range with a nonblocking open and a pread loop, refusing anything but a regular
 * file.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool ReadFileRange(const std::filesystem::path& file, std::uint64_t offset, std::size_t count, std::string& bytes,
                   std::uint64_t& size) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The type is checked on the open descriptor, so what counts is the file actually opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  bytes.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t read = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
    // A signal retries the read; zero bytes means end of file and stops the loop.
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  ::close(fd);
  return true;
}
