#include "model/line_reader.h"

#include <algorithm>
#include <cstring>

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::filesystem::path& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  // Blocks go straight into our buffer; a stdio buffer would only add a copy.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (buffer_.size() < kBlockBytes) buffer_.resize(kBlockBytes);
  return true;
}

void LineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  begin_ = end_ = 0;
  eof_ = failed_ = skipLeadingLf_ = skipRest_ = false;
  nextLf_ = nextCr_ = kUnknown;
  bytesRead_ = 0;
}

bool LineReader::Fill() {
  if (file_ == nullptr || eof_ || failed_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  nextLf_ = nextCr_ = kUnknown;
  if (buffer_.size() < end_ + kBlockBytes) buffer_.resize(end_ + kBlockBytes);
  const std::size_t got = std::fread(buffer_.data() + end_, 1, kBlockBytes, file_);
  if (got < kBlockBytes) {
    if (std::ferror(file_)) failed_ = true;
    else eof_ = true;
  }
  end_ += got;
  bytesRead_ += got;
  return got > 0;
}

std::size_t LineReader::FindLineEnd(std::size_t from) {
  const auto next = [&](char c, std::size_t& cached) {
    if (cached == kUnknown || cached < from) {
      const void* hit = std::memchr(buffer_.data() + from, c, end_ - from);
      cached = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data()) : end_;
    }
    return cached;
  };
  return std::min(next('\n', nextLf_), next('\r', nextCr_));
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
  if (file_ == nullptr || !Settle()) return false;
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
      if (failed_ || begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // last line, no end
      begin_ = end_;
      return true;
    }
  }
}

bool LineReader::AtEnd() { return file_ == nullptr || !Settle(); }
