/*
 * Locks each read and write of the shared folder's whole path, and stores the log line end into
 * CR.
 */
#include "run/run_state.h"

#include <utility>

std::filesystem::path SharedFolder::Get() const {
  std::lock_guard lock(mutex_);
  return folder_;
}

void SharedFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

void OpenRunState(RunState& state, std::string_view lineEnd) { state.CR = std::string(lineEnd); }
