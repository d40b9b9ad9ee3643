/*
 * Writes one monitor's 32 tube files through an OutputFolder. Open creates the files and keeps
 * their sinks in tube order, and it must come before WriteBin. WriteBin sends each tube's row of a
 * bin to that tube's file. Close closes the sinks and then drops the tubes never seen.
 */
#include "save/tube_writer.h"

#include <utility>

#include "model/monitor_format.h"

namespace {

// A tube file carries the single chosen type.
std::vector<std::string> Column8Text(const WriterSettings& settings) {
  // With no type given, column 8 is empty when the type is wanted there, and "0" otherwise.
  const std::string type = settings.types.empty() ? std::string() : settings.types.front();
  return {settings.typeInColumn8 ? type : std::string("0")};
}

}  // namespace

TubeFileWriter::TubeFileWriter(OutputFolder& folder, const WriterSettings& settings)
    : folder_(folder), text_(settings.htab, settings.crlf, Column8Text(settings)) {}

Status TubeFileWriter::Open(const std::string& baseName, int /*monitor*/) {
  // Clearing first means a reopened writer keeps no earlier monitor's names or sinks.
  names_.clear();
  sinks_.clear();
  for (int tube = 1; tube <= kTubeCount; ++tube) names_.push_back(NumberedFileStem(baseName, "T", tube) + ".txt");
  for (const std::string& name : names_) {
    std::unique_ptr<OutputSink> sink;
    Status created = folder_.Create(name, sink);
    // The sinks made before a failed create stay in sinks_ for Abandon.
    if (!created.IsOk()) return created;
    sinks_.push_back(std::move(sink));
  }
  return Status::Ok();
}

Status TubeFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  text_.SetBinEnd(binEnd);
  for (int tube = 1; tube <= kTubeCount; ++tube) {
    // The bin table's rows count from 1 and the sinks from 0.
    Status written = sinks_[tube - 1]->Write(text_.Line(bin[tube], 0));
    if (!written.IsOk()) return written;
  }
  return Status::Ok();
}

Status TubeFileWriter::Close(const TubeSeen& seen) {
  Status result = CloseSinks(sinks_);
  if (!result.IsOk()) return result;
  // A tube that never had a line of the chosen type gets no file, nor keeps an earlier one.
  for (int tube = 1; tube <= kTubeCount; ++tube) {
    if (seen[tube]) continue;
    // Discarding drops the new file, and the removal keeps an earlier save's file from standing
    // under that name.
    folder_.Discard(names_[tube - 1]);
    Status removed = folder_.Remove(names_[tube - 1]);
    if (!removed.IsOk()) return removed;
  }
  return Status::Ok();
}

void TubeFileWriter::Abandon() { AbandonSinks(sinks_); }

std::unique_ptr<OutputWriter> MakeTubeFileWriter(OutputFolder& folder, const WriterSettings& settings) {
  return std::make_unique<TubeFileWriter>(folder, settings);
}
