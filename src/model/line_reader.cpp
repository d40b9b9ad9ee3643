#include "model/line_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "model/byte_tricks.h"

LineReader::~LineReader() { Close(); }

Status LineReader::Open(const std::filesystem::path& path, const std::atomic<bool>* cancel) {
  Close();
  if (Status opened = file_.Open(path); !opened.IsOk()) return opened;
  path_ = path;
  cancel_ = cancel;
  openSize_ = file_.LookAtOpen().size;
  openModifiedNs_ = file_.LookAtOpen().modifiedNs;
  // Room for a block after the part of a line left from the one before, so that the
  // second block does not move the first into a larger buffer.
  buffer_.reserve(2 * kBlockBytes);
  if (buffer_.size() < kBlockBytes) buffer_.resize(kBlockBytes);
  return Status::Ok();
}

void LineReader::Close() {
  file_.Close();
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
  if (!file_.IsOpen() || eof_ || failed_ || cancelled_) return false;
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
    std::size_t got = 0;
    switch (file_.Read(buffer_.data() + end_, kBlockBytes, got, readError_)) {
      case InputFile::ReadEnd::kData:
        KeepSamples(buffer_.data() + end_, got);
        end_ += got;
        bytesRead_ += got;
        return true;
      case InputFile::ReadEnd::kEndOfFile:
        eof_ = true;
        if (Status unchanged = CheckUnchanged(); !unchanged.IsOk()) {
          failed_ = true;
          readError_ = std::move(unchanged);
        }
        return false;
      case InputFile::ReadEnd::kFailed:
        failed_ = true;
        return false;
      case InputFile::ReadEnd::kInterrupted:
        break;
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
  const std::optional<InputFile::Look> now = file_.IsOpen() ? file_.LookNow() : std::nullopt;
  if (!now) return Status::Ok();
  const std::uint64_t size = now->size;
  if (size < openSize_) return Status::Error("cannot read", path_, "the file shrank while it was read");
  if (size == openSize_ && now->modifiedNs == openModifiedNs_) return Status::Ok();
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
  return file_.ReadAt(offset, now, count) == count && std::memcmp(now, bytes, count) == 0;
}

bool LineReader::StillBeingWritten() const {
  const std::optional<InputFile::Look> look = file_.LookNow();
  if (!look) return true;  // cannot tell: do not trust the line
  if (look->size != openSize_ || look->modifiedNs != openModifiedNs_) return true;
  const auto now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t window = std::chrono::nanoseconds(kLiveWindow).count();
  const std::int64_t age = now - look->modifiedNs;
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
  if (!file_.IsOpen() || !Settle()) return false;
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
