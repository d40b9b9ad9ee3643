/*
 * Helpers for writers that keep several sinks: closing all of them while keeping the first
 * failure, abandoning them without checks, and building numbered file names.
 */
#include "save/output_writer.h"

#include <utility>

#include "save/decimal_text.h"

Status CloseSinks(std::vector<std::unique_ptr<OutputSink>>& sinks) {
  Status result = Status::Ok();
  for (auto& sink : sinks) {
    Status closed = sink->Close();
    // A later failure never replaces the first one, and every sink is still closed.
    if (result.IsOk() && !closed.IsOk()) result = std::move(closed);
  }
  sinks.clear();
  return result;
}

void AbandonSinks(std::vector<std::unique_ptr<OutputSink>>& sinks) {
  for (auto& sink : sinks) {
    [[maybe_unused]] const Status ignored = sink->Close();
  }
  sinks.clear();
}

std::string NumberedFileStem(const std::string& baseName, std::string_view mark, int number) {
  std::string stem = baseName;
  stem += mark;
  // Example: base name "Run", mark "T" and number 7 give "RunT07".
  AppendZeroPadded(stem, number, 2);
  return stem;
}
