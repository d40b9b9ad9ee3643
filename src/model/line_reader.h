#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/worker_data_alignment.h"
#include "platform/input_file.h"

// Reads a text file line by line in large blocks (no allocation per line). A line ends at CR, LF or CR LF; the last
// line needs no line end. Lines are views into a reused buffer, valid until the next call.
// A line longer than kMaxLineBytes is cut to that length (the rest of it is skipped), so
// that memory stays bounded on files without line ends. Each worker of a pass keeps one and
// rewrites it at every line, so a reader lies on cache lines of its own.
class alignas(kWorkerDataAlignment) LineReader {
 public:
  static constexpr std::size_t kBlockBytes = 256 << 10;
  static constexpr std::size_t kMaxLineBytes = 64 << 20;
  // How close to the moment a final line without line end is met the file's modification
  // time must lie for the file to count as still being written. Acquisition systems write
  // a line in one go, so a line end missing for longer than this has not merely not
  // arrived yet; 3 s also covers file systems that keep times in 2 s steps.
  static constexpr std::chrono::seconds kLiveWindow{3};
  // The bytes at the start and at the end of what was read that CheckUnchanged compares.
  static constexpr std::size_t kSampleBytes = 4096;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens the file for reading. Anything but a regular file (a FIFO, a device, a folder,
  // also behind a link) is refused without waiting on it. cancel, when given, is polled
  // before every block is read (also while the rest of a cut line is skipped) and must
  // outlive the reading; once it reads true no further line is returned and Cancelled()
  // is true.
  Status Open(const std::filesystem::path& path, const std::atomic<bool>* cancel = nullptr);
  void Close();

  // Reads the next line into line. Returns false at end of file (line is then empty), on
  // a read error (Failed()) or on cancellation (Cancelled()).
  bool ReadLine(std::string_view& line);

  // True when no further line can be read: the file is exhausted, failed or cancelled.
  // Reading past the last line end gives no extra empty line, so "a\r\n" holds one line
  // and an empty file none; the scan reads one line before it tests AtEnd, as its rules say.
  bool AtEnd() {
    // Most often the next line is in the buffer already: that is answered without a call.
    if (begin_ < end_ && !skipRest_ && !skipLeadingLf_ && file_.IsOpen()) return false;
    return !file_.IsOpen() || !Settle();
  }

  // Whether what this reader returned is still what the file holds: fine when the file is
  // as it was at Open or has only grown at its end (an acquisition system appending lines).
  // Fails "the file shrank while it was read" when it is shorter than at Open, and "the
  // file changed while it was read" when it was written without growing, or when its first
  // or last kSampleBytes read so far differ from what the file now holds there. A change
  // in the middle of a file that also grew is not seen. Checked at the end of the file by
  // itself; a caller that stops reading earlier asks before it trusts what it read.
  Status CheckUnchanged();

  // A read failed, or the file changed while it was read (the pass must report it);
  // ReadError() says which file and why.
  bool Failed() const { return failed_; }
  const Status& ReadError() const { return readError_; }
  // The cancel flag was seen set; what was returned so far stands.
  bool Cancelled() const { return cancelled_; }

  // The line just returned is the file's last, has no line end, and the file is still
  // being written: it changed since it was opened, or was modified within kLiveWindow of
  // now. Such a line is most likely the first part of a line that the writer has not
  // finished, so the passes do not use it. A file at rest keeps its last line.
  bool LineUnfinished() const { return lineUnfinished_; }

  // Bytes consumed so far (for progress and benchmarks).
  std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  bool Fill();
  bool ReadBlock();
  bool Settle();
  std::size_t FindLineEnd(std::size_t from);
  void ConsumeLineEnd(std::size_t at);
  bool CancelRequested() const;
  void KeepSamples(const char* bytes, std::size_t count);
  bool SameAsFile(const char* bytes, std::size_t count, std::uint64_t offset) const;
  bool StillBeingWritten() const;

  InputFile file_;
  std::filesystem::path path_;
  const std::atomic<bool>* cancel_ = nullptr;
  std::uint64_t openSize_ = 0;
  std::int64_t openModifiedNs_ = 0;
  std::vector<char> buffer_;
  std::string head_;       // the first bytes of the file as they were read
  std::string tail_;       // the last bytes read, ending at offset bytesRead_
  std::size_t begin_ = 0;  // start of unread data in buffer_
  std::size_t end_ = 0;    // end of valid data in buffer_
  bool eof_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
  bool lineUnfinished_ = false;
  bool skipLeadingLf_ = false;  // the previous line ended in CR at a block boundary
  bool skipRest_ = false;       // the current line was cut; drop bytes up to its end
  Status readError_ = Status::Ok();
  std::uint64_t bytesRead_ = 0;
};
