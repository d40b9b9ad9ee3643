#include "model/line_reader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  bytesRead_ = 0;
}

bool LineReader::Fill() {
  if (file_ == nullptr || eof_ || failed_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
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

// The first CR or LF at or after from, or end_. One search for both bytes, 16 at a time,
// finds the end of a line in one pass whichever line ends the file uses.
std::size_t LineReader::FindLineEnd(std::size_t from) {
  const char* data = buffer_.data();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= end_; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int bits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
    if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
  }
#endif
  for (; i < end_; ++i) {
    if (data[i] == '\r' || data[i] == '\n') return i;
  }
  return end_;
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
