#pragma once

#include <memory>
#include <string>
#include <vector>

#include "save/monitor_row_text.h"
#include "save/output_writer.h"

// Writes the 32 tube files <base>T01.txt to <base>T32.txt of one monitor (Tube mode): each
// bin gives tube t's row (row t of the bin tables) as one line of file t, as MonitorRowText
// lays it out; column 8 holds the single chosen type (or "0"). Close removes the files of
// tubes that never had a line of the chosen type.
class TubeFileWriter final : public OutputWriter {
 public:
  TubeFileWriter(OutputFolder& folder, const WriterSettings& settings);

  // Creates the files in the order 1 to 32.
  Status Open(const std::string& baseName, int monitor) override;
  Status WriteBin(std::int64_t binEnd, const BinTable& bin) override;
  Status Close(const TubeSeen& seen) override;
  void Abandon() override;

 private:
  OutputFolder& folder_;
  MonitorRowText text_;
  std::vector<std::string> names_;  // file of tube t at t - 1
  std::vector<std::unique_ptr<OutputSink>> sinks_;
};

std::unique_ptr<OutputWriter> MakeTubeFileWriter(OutputFolder& folder, const WriterSettings& settings);
