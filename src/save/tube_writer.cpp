#include "save/tube_writer.h"

#include <utility>

#include "model/monitor_format.h"
#include "save/decimal_text.h"

namespace {

// A tube file carries the single chosen type.
std::vector<std::string> Column8Text(const WriterSettings& settings) {
  const std::string type = settings.types.empty() ? std::string() : settings.types.front();
  return {settings.typeInColumn8 ? type : std::string("0")};
}

}  // namespace

TubeFileWriter::TubeFileWriter(OutputFolder& folder, const WriterSettings& settings)
    : folder_(folder), text_(settings.htab, settings.crlf, Column8Text(settings)) {}

SaveStatus TubeFileWriter::Open(const std::string& baseName, int /*monitor*/) {
  names_.clear();
  sinks_.clear();
  for (int tube = 1; tube <= kTubeCount; ++tube) {
    std::string name = baseName + "T";
    AppendZeroPadded(name, tube, 2);
    names_.push_back(name + ".txt");
  }
  for (const std::string& name : names_) {
    std::unique_ptr<OutputSink> sink;
    SaveStatus created = folder_.Create(name, sink);
    if (!created.IsOk()) return created;
    sinks_.push_back(std::move(sink));
  }
  return SaveStatus::Ok();
}

SaveStatus TubeFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  text_.SetBinEnd(binEnd);
  for (int tube = 1; tube <= kTubeCount; ++tube) {
    SaveStatus written = sinks_[tube - 1]->Write(text_.Line(bin[tube], 0));
    if (!written.IsOk()) return written;
  }
  return SaveStatus::Ok();
}

SaveStatus TubeFileWriter::Close(const TubeSeen& seen) {
  SaveStatus result = SaveStatus::Ok();
  for (auto& sink : sinks_) {
    SaveStatus closed = sink->Close();
    if (result.IsOk() && !closed.IsOk()) result = std::move(closed);
  }
  sinks_.clear();
  if (!result.IsOk()) return result;
  // A tube that never had a line of the chosen type gets no file.
  for (int tube = 1; tube <= kTubeCount; ++tube) {
    if (seen[tube]) continue;
    SaveStatus removed = folder_.Remove(names_[tube - 1]);
    if (!removed.IsOk()) return removed;
  }
  return SaveStatus::Ok();
}

void TubeFileWriter::Abandon() {
  for (auto& sink : sinks_) {
    [[maybe_unused]] const SaveStatus ignored = sink->Close();
  }
  sinks_.clear();
}

std::unique_ptr<OutputWriter> MakeTubeFileWriter(OutputFolder& folder, const WriterSettings& settings) {
  return std::make_unique<TubeFileWriter>(folder, settings);
}
