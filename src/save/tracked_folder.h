#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "save/output_sink.h"
#include "save/save_status.h"

// Passes file creation and removal on to another folder and remembers the files created
// through it and not removed since, so that the files of one monitor can be taken back
// when its work turns out to lie past the end of a pass. Several of them may share one
// folder from several threads: guard serialises their calls into it (a folder may open
// itself on first use). The folder and the guard must outlive it.
class TrackedFolder final : public OutputFolder {
 public:
  TrackedFolder(OutputFolder& folder, std::mutex& guard) : folder_(folder), guard_(guard) {}

  SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  SaveStatus Remove(const std::string& name) override;

  // Removes every file created through this folder and still there; tries them all and
  // reports the first failure.
  SaveStatus RemoveAll();

  const std::vector<std::string>& Created() const { return created_; }
  // A file was created through this folder, even if it was removed since.
  bool AnyCreated() const { return anyCreated_; }

 private:
  OutputFolder& folder_;
  std::mutex& guard_;
  std::vector<std::string> created_;
  bool anyCreated_ = false;
};
