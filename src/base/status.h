#pragma once

#include <filesystem>
#include <memory>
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

  // Copied, never moved from: a status keeps its value after std::move, as a plain value does.
  Status(const Status&) = default;
  Status& operator=(const Status&) = default;

  bool IsOk() const { return failure_ == nullptr; }
  const std::filesystem::path& File() const { return Details().file; }
  const std::string& What() const { return Details().what; }
  const std::string& Reason() const { return Details().reason; }

  // "cannot open /data/Monitor1.txt: Permission denied"; the parts that are empty are left
  // out; empty when fine.
  std::string ToString() const;

 private:
  struct Failure {
    std::string what;
    std::filesystem::path file;
    std::string reason;
  };

  Status() = default;
  Status(std::string what, std::filesystem::path file, std::string reason)
      : failure_(std::make_shared<const Failure>(Failure{std::move(what), std::move(file), std::move(reason)})) {}

  // A fine status has no details: a writer that reports on every row makes and drops one
  // pointer, not three texts.
  const Failure& Details() const {
    static const Failure kNone;
    return failure_ ? *failure_ : kNone;
  }

  std::shared_ptr<const Failure> failure_;
};
