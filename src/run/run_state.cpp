#include "run/run_state.h"

#include <utility>

#include "model/time_texts.h"

std::filesystem::path SharedFolder::Get() const {
  std::lock_guard lock(mutex_);
  return folder_;
}

void SharedFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

void OpenRunState(RunState& state, std::string_view lineEnd) {
  state.Htab = "\t";
  state.CR = std::string(lineEnd);
  state.CRLF = "\r\n";
  state.StartTime = 0;
  state.StopTime = kNoReadingSeconds;
  state.UseOldRunName = false;
}
