#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "save/output_sink.h"

namespace zfstest {

// An output folder in memory; writes fail from the failAtWrite-th one on (0: never). The
// count runs over the writes of all files, so a failure at a chosen write lands in one place
// only with one worker. Files are made and removed one at a time, as the pass does;
// workers may write their own files at once. A created file is in pending until it is
// placed into files, or dropped. Memory needs no disk: a closed file counts as written,
// and syncing and releasing have nothing to do.
class MemoryFolder final : public PassFolder {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> pending;
  std::vector<std::string> removed;
  int removedUnknown = 0;  // removals of names that were never created or already removed
  int failAtWrite = 0;
  std::atomic<int> writes = 0;

  Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  Status Place(const std::string& name) override;
  void Discard(const std::string& name) override;
  Status Remove(const std::string& name) override;
  Status Written(const std::string& /*name*/) override { return Status::Ok(); }
  bool Holds(const std::string& name) override { return files.contains(name); }
  Status Sync() override { return Status::Ok(); }
  void ReleaseReplaced() override {}
  Status CheckInPlace() override { return Status::Ok(); }
};

}  // namespace zfstest
