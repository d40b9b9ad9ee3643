#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/status.h"
#include "save/output_sink.h"

// The files of one monitor: passes file creation on to another folder and holds every
// change to the folder's names back until the monitor's turn comes, so that a monitor
// whose work turns out to lie past the end of a pass (or failed) changes no name at all.
// Created files are placed, and removed names removed, only by PlaceAll; DiscardAll drops
// them. Several of them may share one folder from several threads: guard serialises their
// calls into it. The folder and the guard must outlive it.
class TrackedFolder final : public OutputFolder {
 public:
  TrackedFolder(PassFolder& folder, std::mutex& guard) : folder_(folder), guard_(guard) {}

  Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  // Placing is PlaceAll's work: a writer never places a file itself.
  Status Place(const std::string& name) override;
  void Discard(const std::string& name) override;
  // The name is removed by PlaceAll.
  Status Remove(const std::string& name) override;

  // Waits until every file created and not discarded is on the disk, places them, removes
  // the names to remove, then syncs the folder (when anything changed). Stops at the first
  // failure (none is placed when one did not reach the disk); what is still held back stays
  // for DiscardAll.
  Status PlaceAll();
  // PlaceAll for a monitor cut short by a cancel: its files are closed as far as they were
  // written, so each takes its name only where nothing stood; where a file stood (an
  // earlier save's, whole) that file stays and the cut text is dropped, and no name is
  // removed. kept tells how many files stayed so.
  Status PlaceCut(int& kept);
  // Drops every file created and not placed; the names keep what they held.
  void DiscardAll();

 private:
  // PlaceAll, or with cut PlaceCut.
  Status PlaceWhole(bool cut, int& kept);
  // PlaceAll's changes to the names, under the guard; with cut, PlaceCut's.
  Status PlaceAndRemove(bool cut, int& kept);

  PassFolder& folder_;
  std::mutex& guard_;
  std::vector<std::string> created_;
  std::vector<std::string> removals_;
};
