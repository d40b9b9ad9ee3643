/*
 * Writes one monitor file through a single sink. Open creates <base>.txt. Each WriteBin sets the
 * bin end on the shared row text once, then writes one line per chosen type. Close or Abandon
 * closes and drops the sink.
 */
#include "save/monitor_writer.h"

#include <vector>

namespace {

std::vector<std::string> Column8Texts(const WriterSettings& settings) {
  if (settings.typeInColumn8) return settings.types;
  // Without typeInColumn8 every row shows "0". The list keeps the same count as types, so each
  // typeIndex that Line gets stays in range.
  return std::vector<std::string>(settings.types.size(), "0");
}

}  // namespace

MonitorFileWriter::MonitorFileWriter(OutputFolder& folder, const WriterSettings& settings)
    : folder_(folder), rows_(settings.types.size()), text_(settings.htab, settings.crlf, Column8Texts(settings)) {}

Status MonitorFileWriter::Open(const std::string& baseName, int /*monitor*/) {
  return folder_.Create(baseName + ".txt", sink_);
}

Status MonitorFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  text_.SetBinEnd(binEnd);
  for (std::size_t row = 0; row < rows_; ++row) {
    // Line's view points into a reused buffer, so it is written out before the next Line call.
    Status written = sink_->Write(text_.Line(bin[row], row));
    if (!written.IsOk()) return written;
  }
  return Status::Ok();
}

Status MonitorFileWriter::Close(const TubeSeen& /*seen*/) {
  // Closing with no open sink succeeds. The sink is dropped even when its Close fails.
  if (!sink_) return Status::Ok();
  Status closed = sink_->Close();
  sink_.reset();
  return closed;
}

void MonitorFileWriter::Abandon() {
  if (sink_) {
    // The close status is deliberately dropped when the file is abandoned.
    [[maybe_unused]] const Status ignored = sink_->Close();
  }
  sink_.reset();
}

std::unique_ptr<OutputWriter> MakeMonitorFileWriter(OutputFolder& folder, const WriterSettings& settings) {
  return std::make_unique<MonitorFileWriter>(folder, settings);
}
