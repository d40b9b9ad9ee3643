#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "save/output_sink.h"

// Passes file creation and removal on to another folder, and refuses what would make one
// output file take the place of another: a name that is not one plain file name (empty,
// "." or "..", or holding "/" or NUL, which the system would read as a path or cut short),
// and a second creation of a name this folder has created before, even one removed since.
// A save wraps its folder in one of these for the whole pass, so no save ever replaces its
// own file silently, and it is the one record of what the save created: the names it began
// and whether any file took its name. Safe to call from several threads; the folder must
// outlive it.
class DistinctNamesFolder final : public PassFolder {
 public:
  explicit DistinctNamesFolder(PassFolder& folder) : folder_(folder) {}

  Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  Status Written(const std::string& name) override { return folder_.Written(name); }
  Status Place(const std::string& name) override;
  void Discard(const std::string& name) override { folder_.Discard(name); }
  Status Remove(const std::string& name) override { return folder_.Remove(name); }
  bool Holds(const std::string& name) override { return folder_.Holds(name); }
  Status Sync() override { return folder_.Sync(); }
  void ReleaseReplaced() override { folder_.ReleaseReplaced(); }
  Status CheckInPlace() override { return folder_.CheckInPlace(); }

  // Some file of this save was placed under its name: the save created an output file.
  bool AnyPlaced() const;

 private:
  PassFolder& folder_;
  mutable std::mutex guard_;
  std::set<std::string> created_;  // every name passed on to Create
  bool anyPlaced_ = false;
};
