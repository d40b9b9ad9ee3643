#include "model/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "model/byte_tricks.h"

namespace {

std::string KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

Status NotRegular(const std::filesystem::path& path, mode_t mode) {
  return Status::Error("cannot open", path, "not a regular file but " + KindOfFile(mode));
}

std::int64_t ModifiedNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

LineReader::~LineReader() { Close(); }

Status LineReader::Open(const std::filesystem::path& path, const std::atomic<bool>* cancel) {
  Close();
  struct stat info {};
  // A first look by name spares opening a device at all; the look at the open file below
  // is the one that counts, since the name may be replaced in between.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return NotRegular(path, info.st_mode);
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Status::SystemError("cannot open", path, errno);
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::SystemError("cannot open", path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return NotRegular(path, info.st_mode);
  }
  // A regular file's reads never wait on a writer; plain blocking reads keep them simple.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  path_ = path;
  cancel_ = cancel;
  openSize_ = static_cast<std::int64_t>(info.st_size);
  openModifiedNs_ = ModifiedNs(info);
  // Room for a block after the part of a line left from the one before, so that the
  // second block does not move the first into a larger buffer.
  buffer_.reserve(2 * kBlockBytes);
  if (buffer_.size() < kBlockBytes) buffer_.resize(kBlockBytes);
  return Status::Ok();
}

void LineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  cancel_ = nullptr;
  begin_ = end_ = 0;
  eof_ = failed_ = cancelled_ = lineUnfinished_ = skipLeadingLf_ = skipRest_ = false;
  head_.clear();
  tail_.clear();
  readError_ = Status::Ok();
  bytesRead_ = 0;
}

bool LineReader::CancelRequested() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

bool LineReader::Fill() {
  if (fd_ < 0 || eof_ || failed_ || cancelled_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() < end_ + kBlockBytes) buffer_.resize(end_ + kBlockBytes);
  return ReadBlock();
}

// One block, polling the cancel flag first. A signal that interrupts the read is a chance
// to see a cancel request (the batch program's Ctrl-C handler sets the flag).
bool LineReader::ReadBlock() {
  for (;;) {
    if (CancelRequested()) {
      cancelled_ = true;
      return false;
    }
    const ssize_t got = ::read(fd_, buffer_.data() + end_, kBlockBytes);
    if (got > 0) {
      KeepSamples(buffer_.data() + end_, static_cast<std::size_t>(got));
      end_ += static_cast<std::size_t>(got);
      bytesRead_ += static_cast<std::uint64_t>(got);
      return true;
    }
    if (got == 0) {
      eof_ = true;
      if (Status unchanged = CheckUnchanged(); !unchanged.IsOk()) {
        failed_ = true;
        readError_ = std::move(unchanged);
      }
      return false;
    }
    if (errno != EINTR) {
      failed_ = true;
      readError_ = Status::SystemError("cannot read", path_, errno);
      return false;
    }
  }
}

// A file cut shorter while it is read (overwritten, truncated by a writer starting over)
// has lost lines that this pass would otherwise silently miss. Only a size below the one
// seen at open counts as shrinking: a network file system may report a size that lags
// behind the data already read from a growing file, and that is no loss. A file rewritten
// in place gives lines of two recordings; its modification time moved without growth, or
// the bytes read differ from the file's now.
Status LineReader::CheckUnchanged() {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return Status::Ok();
  const auto size = static_cast<std::int64_t>(info.st_size);
  if (size < openSize_) return Status::Error("cannot read", path_, "the file shrank while it was read");
  if (size == openSize_ && ModifiedNs(info) == openModifiedNs_) return Status::Ok();
  const Status changed = Status::Error("cannot read", path_, "the file changed while it was read");
  if (size == openSize_) return changed;
  if (!SameAsFile(head_.data(), head_.size(), 0) ||
      !SameAsFile(tail_.data(), tail_.size(), bytesRead_ - tail_.size())) {
    return changed;
  }
  return Status::Ok();
}

void LineReader::KeepSamples(const char* bytes, std::size_t count) {
  if (bytesRead_ == 0) head_.assign(bytes, std::min(count, kSampleBytes));
  if (count >= kSampleBytes) {
    tail_.assign(bytes + count - kSampleBytes, kSampleBytes);
    return;
  }
  tail_.append(bytes, count);
  if (tail_.size() > kSampleBytes) tail_.erase(0, tail_.size() - kSampleBytes);
}

bool LineReader::SameAsFile(const char* bytes, std::size_t count, std::uint64_t offset) const {
  char now[kSampleBytes];
  std::size_t got = 0;
  while (got < count) {
    const ssize_t read = ::pread(fd_, now + got, count - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  return std::memcmp(now, bytes, count) == 0;
}

bool LineReader::StillBeingWritten() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return true;  // cannot tell: do not trust the line
  if (static_cast<std::int64_t>(info.st_size) != openSize_ || ModifiedNs(info) != openModifiedNs_) return true;
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t window = std::chrono::nanoseconds(kLiveWindow).count();
  const std::int64_t age = now - ModifiedNs(info);
  // Either side of now: a file server's clock may run a little ahead of ours.
  return age < window && age > -window;
}

// The first CR or LF at or after from, or end_. One search for both bytes, 16 at a time,
// finds the end of a line in one pass whichever line ends the file uses.
std::size_t LineReader::FindLineEnd(std::size_t from) {
  return from + byte_tricks::FindLineEnd(buffer_.data() + from, end_ - from);
}

void LineReader::ConsumeLineEnd(std::size_t at) {
  begin_ = at + 1;
  if (buffer_[at] != '\r') return;
  if (begin_ < end_) {
    if (buffer_[begin_] == '\n') ++begin_;
  } else {
    skipLeadingLf_ = true;  // the LF of a CR LF may open the next block
  }
}

// Finishes what the previous line left open (a cut line's rest, the LF after a CR at a
// block end) and makes sure data is buffered unless the file is exhausted. False when no
// byte is left.
bool LineReader::Settle() {
  for (;;) {
    if (begin_ == end_ && !Fill()) return false;
    if (skipRest_) {
      const std::size_t at = FindLineEnd(begin_);
      if (at == end_) {
        begin_ = end_;
        continue;
      }
      skipRest_ = false;
      ConsumeLineEnd(at);
      continue;
    }
    if (skipLeadingLf_) {
      skipLeadingLf_ = false;
      if (buffer_[begin_] == '\n') ++begin_;
      continue;
    }
    return true;
  }
}

bool LineReader::ReadLine(std::string_view& line) {
  line = {};
  lineUnfinished_ = false;
  if (fd_ < 0 || !Settle()) return false;
  std::size_t searched = 0;  // bytes after begin_ known to hold no line end
  for (;;) {
    const std::size_t at = FindLineEnd(begin_ + searched);
    if (at < end_) {
      line = std::string_view(buffer_.data() + begin_, at - begin_);
      ConsumeLineEnd(at);
      return true;
    }
    searched = end_ - begin_;
    if (searched >= kMaxLineBytes) {
      line = std::string_view(buffer_.data() + begin_, kMaxLineBytes);
      begin_ += kMaxLineBytes;
      skipRest_ = true;
      return true;
    }
    if (!Fill()) {
      if (failed_ || cancelled_ || begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // last line, no end
      begin_ = end_;
      lineUnfinished_ = StillBeingWritten();
      return true;
    }
  }
}

bool LineReader::AtEnd() { return fd_ < 0 || !Settle(); }
