#pragma once

#include <string>
#include <utility>

// The outcome of one step of a save: fine, or failed with a short description for the
// caller (the pass reports every failure as "Save error"; the description is for
// diagnostics such as the batch program's standard error).
class [[nodiscard]] SaveStatus {
 public:
  static SaveStatus Ok() { return SaveStatus(); }
  static SaveStatus Error(std::string what) { return SaveStatus(std::move(what)); }

  bool IsOk() const { return !failed_; }
  const std::string& What() const { return what_; }

 private:
  SaveStatus() = default;
  explicit SaveStatus(std::string what) : failed_(true), what_(std::move(what)) {}

  bool failed_ = false;
  std::string what_;
};
