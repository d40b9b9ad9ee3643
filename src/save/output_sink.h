#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "save/save_status.h"

// Where the writers put their bytes. A writer appends text with Write and ends with
// Close; both report failure, and a sink whose Write or Close failed has lost data. Tests
// give the writers memory instead of files through the same interface.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual SaveStatus Write(std::string_view text) = 0;
  // Flushes what is buffered and releases the file. Called once; after a failure of Write
  // it still releases the file (and reports the failure again).
  virtual SaveStatus Close() = 0;
};

// A folder that receives output files by name.
class OutputFolder {
 public:
  virtual ~OutputFolder() = default;
  // Creates the file anew (a file of the same name is replaced). On failure sink stays
  // empty and the status says why.
  virtual SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) = 0;
  // Removes a file that this pass created.
  virtual SaveStatus Remove(const std::string& name) = 0;
};

// Files in a folder of the file system. Each file collects its text in a buffer of
// kBufferBytes and writes it in whole blocks; every write and the close are checked.
class DiskFolder final : public OutputFolder {
 public:
  static constexpr std::size_t kBufferBytes = 128 << 10;

  explicit DiskFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  SaveStatus Remove(const std::string& name) override;

 private:
  std::filesystem::path folder_;
};
