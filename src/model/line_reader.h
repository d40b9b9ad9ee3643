#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file line by line in large blocks (no allocation per line). A line ends at CR, LF or CR LF; the last
// line needs no line end. Lines are views into a reused buffer, valid until the next call.
// A line longer than kMaxLineBytes is cut to that length (the rest of it is skipped), so
// that memory stays bounded on files without line ends.
class LineReader {
 public:
  static constexpr std::size_t kBlockBytes = 4 << 20;
  static constexpr std::size_t kMaxLineBytes = 64 << 20;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens the file; false when it cannot be opened.
  [[nodiscard]] bool Open(const std::filesystem::path& path);
  void Close();

  // Reads the next line into line. Returns false at end of file (line is then empty) or on
  // a read error (Failed() tells which).
  bool ReadLine(std::string_view& line);

  // True when no further line can be read: the file is exhausted. Reading past the last
  // line end gives no extra empty line, so "a\r\n" holds one line and an empty file none;
  // the scan reads one line before it tests AtEnd, as its rules say.
  bool AtEnd();

  // A read error happened (the pass that reads must report it).
  bool Failed() const { return failed_; }

  // Bytes consumed so far (for progress and benchmarks).
  std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  bool Fill();
  bool Settle();
  std::size_t FindLineEnd(std::size_t from);
  void ConsumeLineEnd(std::size_t at);

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // start of unread data in buffer_
  std::size_t end_ = 0;    // end of valid data in buffer_
  bool eof_ = false;
  bool failed_ = false;
  bool skipLeadingLf_ = false;  // the previous line ended in CR at a block boundary
  bool skipRest_ = false;       // the current line was cut; drop bytes up to its end
  std::uint64_t bytesRead_ = 0;
};
