#include "save/output_sink.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

std::string Describe(const std::string& action, const std::filesystem::path& path, int error) {
  return action + " " + path.string() + ": " + std::strerror(error);
}

class FileSink final : public OutputSink {
 public:
  FileSink(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {
    buffer_.reserve(DiskFolder::kBufferBytes);
  }
  ~FileSink() override {
    if (file_ != nullptr) {
      std::fclose(file_);  // only after a failure elsewhere: the pass already reports it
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
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed.IsOk()) return flushed;
    if (!closed) return SaveStatus::Error(Describe("cannot close", path_, errno));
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
    if (file_ == nullptr) return SaveStatus::Error("write after close: " + path_.string());
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    if (written != bytes.size()) {
      return SaveStatus::Error(Describe("cannot write", path_, errno != 0 ? errno : EIO));
    }
    return SaveStatus::Ok();
  }

  std::FILE* file_;
  std::filesystem::path path_;
  std::string buffer_;
};

}  // namespace

SaveStatus DiskFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  sink.reset();
  const std::filesystem::path path = folder_ / name;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return SaveStatus::Error(Describe("cannot create", path, errno != 0 ? errno : EIO));
  }
  // Our own buffer collects whole blocks; the stream adds no second copy.
  std::setvbuf(file, nullptr, _IONBF, 0);
  sink = std::make_unique<FileSink>(file, path);
  return SaveStatus::Ok();
}

SaveStatus DiskFolder::Remove(const std::string& name) {
  const std::filesystem::path path = folder_ / name;
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) {
    return SaveStatus::Error("cannot remove " + path.string() + ": " + error.message());
  }
  return SaveStatus::Ok();
}
