#include "save/output_writer.h"

#include <utility>

#include "save/decimal_text.h"

SaveStatus CloseSinks(std::vector<std::unique_ptr<OutputSink>>& sinks) {
  SaveStatus result = SaveStatus::Ok();
  for (auto& sink : sinks) {
    SaveStatus closed = sink->Close();
    if (result.IsOk() && !closed.IsOk()) result = std::move(closed);
  }
  sinks.clear();
  return result;
}

void AbandonSinks(std::vector<std::unique_ptr<OutputSink>>& sinks) {
  for (auto& sink : sinks) {
    [[maybe_unused]] const SaveStatus ignored = sink->Close();
  }
  sinks.clear();
}

std::string NumberedFileStem(const std::string& baseName, std::string_view mark, int number) {
  std::string stem = baseName;
  stem += mark;
  AppendZeroPadded(stem, number, 2);
  return stem;
}
