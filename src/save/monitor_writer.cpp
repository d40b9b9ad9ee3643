#include "save/monitor_writer.h"

#include <utility>

#include "model/time_texts.h"
#include "save/decimal_text.h"

namespace {
constexpr int kTubeFiles = 32;
}  // namespace

MonitorFileWriter::MonitorFileWriter(OutputFolder& folder, Layout layout)
    : folder_(folder), layout_(std::move(layout)) {
  // A tube file carries the single chosen type; a monitor file the type of each row.
  for (const std::string& type : layout_.types) {
    column8_.push_back(layout_.typeInColumn8 ? type : std::string("0"));
    if (layout_.mode == OutputMode::Tube) break;
  }
  line_.reserve(1024);
}

SaveStatus MonitorFileWriter::Open(const std::string& baseName) {
  names_.clear();
  sinks_.clear();
  if (layout_.mode == OutputMode::Tube) {
    for (int tube = 1; tube <= kTubeFiles; ++tube) {
      std::string name = baseName + "T";
      AppendZeroPadded(name, tube, 2);
      names_.push_back(name + ".txt");
    }
  } else {
    names_.push_back(baseName + ".txt");
  }
  for (const std::string& name : names_) {
    std::unique_ptr<OutputSink> sink;
    SaveStatus created = folder_.Create(name, sink);
    if (!created.IsOk()) return created;
    sinks_.push_back(std::move(sink));
  }
  return SaveStatus::Ok();
}

SaveStatus MonitorFileWriter::WriteRow(OutputSink& sink, const TableRow& row,
                                       const std::string& column8) {
  const std::string& tab = layout_.htab;
  line_.clear();
  AppendDecimal(line_, row[0]);
  line_.append(dateTime_);
  for (int c = 3; c <= 6; ++c) {
    line_.append(tab);
    AppendDecimal(line_, row[c]);
  }
  line_.append(tab).append(column8);
  for (int c = 8; c < kColumnCount; ++c) {
    line_.append(tab);
    AppendDecimal(line_, row[c]);
  }
  line_.append(layout_.crlf);
  return sink.Write(line_);
}

SaveStatus MonitorFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  // The date and time texts are formed once per bin.
  const DateTimeTexts texts = SplitSeconds2String(binEnd);
  dateTime_.assign(layout_.htab).append(texts.date).append(layout_.htab).append(texts.time);
  if (layout_.mode == OutputMode::Tube) {
    for (int tube = 1; tube <= kTubeFiles; ++tube) {
      SaveStatus written = WriteRow(*sinks_[tube - 1], bin[tube], column8_.front());
      if (!written.IsOk()) return written;
    }
    return SaveStatus::Ok();
  }
  for (std::size_t row = 0; row < column8_.size(); ++row) {
    SaveStatus written = WriteRow(*sinks_.front(), bin[row], column8_[row]);
    if (!written.IsOk()) return written;
  }
  return SaveStatus::Ok();
}

SaveStatus MonitorFileWriter::Close(const TubeSeen& seen) {
  SaveStatus result = SaveStatus::Ok();
  for (auto& sink : sinks_) {
    SaveStatus closed = sink->Close();
    if (result.IsOk() && !closed.IsOk()) result = std::move(closed);
  }
  sinks_.clear();
  if (!result.IsOk() || layout_.mode != OutputMode::Tube) return result;
  // A tube that never had a line of the chosen type gets no file.
  for (int tube = 1; tube <= kTubeFiles; ++tube) {
    if (seen[tube]) continue;
    SaveStatus removed = folder_.Remove(names_[tube - 1]);
    if (!removed.IsOk()) return removed;
  }
  return SaveStatus::Ok();
}

void MonitorFileWriter::Abandon() {
  // What was written so far stays: buffered text still goes out where it can.
  for (auto& sink : sinks_) {
    [[maybe_unused]] const SaveStatus ignored = sink->Close();
  }
  sinks_.clear();
}
