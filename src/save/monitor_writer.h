#pragma once

#include <memory>
#include <string>

#include "save/monitor_row_text.h"
#include "save/output_writer.h"

// Writes the monitor file <base>.txt of one monitor (Monitor mode): each bin gives one line
// per chosen type, rows 0 to (types - 1) in type-list order, as MonitorRowText lays it out;
// column 8 holds the row's type text (or "0"). The file is never removed at Close.
class MonitorFileWriter final : public OutputWriter {
 public:
  MonitorFileWriter(OutputFolder& folder, const WriterSettings& settings);

  Status Open(const std::string& baseName, int monitor) override;
  Status WriteBin(std::int64_t binEnd, const BinTable& bin) override;
  Status Close(const TubeSeen& seen) override;
  void Abandon() override;

 private:
  OutputFolder& folder_;
  std::size_t rows_;
  MonitorRowText text_;
  std::unique_ptr<OutputSink> sink_;
};

std::unique_ptr<OutputWriter> MakeMonitorFileWriter(OutputFolder& folder, const WriterSettings& settings);
