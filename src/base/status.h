#pragma once

#include <filesystem>
#include <string>
#include <utility>

// The outcome of an operation that can fail, carried as one value from where a pass fails
// up to both front ends: fine, or failed with the file concerned (empty when none), what
// failed ("cannot open") and why (the system's error text, or a reason of our own such as
// "not a regular file"). The passes log only "Scan error" or "Save error"; the front ends
// show ToString() beside it so the user learns which file failed and why.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string what, std::filesystem::path file = {}, std::string reason = {}) {
    return Status(std::move(what), std::move(file), std::move(reason));
  }

  bool IsOk() const { return !failed_; }
  const std::filesystem::path& File() const { return file_; }
  const std::string& What() const { return what_; }
  const std::string& Reason() const { return reason_; }

  // "cannot open /data/Monitor1.txt: Permission denied"; the parts that are empty are left
  // out; empty when fine.
  std::string ToString() const;

 private:
  Status() = default;
  Status(std::string what, std::filesystem::path file, std::string reason)
      : failed_(true), what_(std::move(what)), file_(std::move(file)), reason_(std::move(reason)) {}

  bool failed_ = false;
  std::string what_;
  std::filesystem::path file_;
  std::string reason_;
};
