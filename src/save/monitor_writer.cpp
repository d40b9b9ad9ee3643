#include "save/monitor_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "model/time_texts.h"
#include "save/decimal_text.h"

namespace {

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

MonitorFileWriter::MonitorFileWriter(OutputFolder& folder, Layout layout)
    : folder_(folder), layout_(std::move(layout)) {
  // A tube file carries the single chosen type; a monitor file the type of each row.
  for (const std::string& type : layout_.types) {
    column8_.push_back(layout_.typeInColumn8 ? type : std::string("0"));
    if (layout_.mode == OutputMode::Tube) break;
  }
  // Room for the longest line: 39 numbers, the date and time texts, the longest type text
  // and the separators.
  std::size_t longestType = 0;
  for (const std::string& text : column8_) {
    longestType = std::max(longestType, text.size());
    std::string tail;
    for (int c = kStatusColumn; c < kTypeColumn; ++c) tail.append(layout_.htab).append("0");
    tail.append(layout_.htab).append(text);
    for (int c = kTypeColumn + 1; c < kColumnCount; ++c) tail.append(layout_.htab).append("0");
    zeroTails_.push_back(tail + layout_.crlf);
  }
  line_.resize(256 + longestType + kColumnCount * (kMaxDecimalChars + layout_.htab.size()) + layout_.crlf.size());
}

SaveStatus MonitorFileWriter::Open(const std::string& baseName) {
  names_.clear();
  sinks_.clear();
  if (layout_.mode == OutputMode::Tube) {
    for (int tube = 1; tube <= kTubeCount; ++tube) {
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

SaveStatus MonitorFileWriter::WriteRow(OutputSink& sink, const TableRow& row, std::size_t typeIndex) {
  // The separator is read into locals once: stores through a char pointer
  // would otherwise make the compiler reload them for every field.
  const std::string_view tab = layout_.htab;
  const bool oneCharTab = tab.size() == 1;
  const char tabChar = oneCharTab ? tab.front() : '\t';
  const TableRow& values = row;
  char* p = line_.data();
  auto putTab = [&](char* out) {
    if (oneCharTab) {
      *out = tabChar;
      return out + 1;
    }
    return Put(out, tab);
  };
  p = PutDecimal(p, values[kIndexColumn]);
  p = putTab(p);
  p = Put(p, clock_.Date());
  p = putTab(p);
  p = Put(p, clock_.Time());
  // A row of zeros (an empty bin, or a type without readings) has a fixed tail.
  const bool zeros = std::all_of(values.begin() + kStatusColumn, values.end(), [](std::int64_t value) { return value == 0; });
  if (zeros) {
    p = Put(p, zeroTails_[typeIndex]);
  } else {
    for (int c = kStatusColumn; c < kTypeColumn; ++c) {
      p = putTab(p);
      p = PutDecimal(p, values[c]);
    }
    p = putTab(p);
    p = Put(p, column8_[typeIndex]);
    for (int c = kTypeColumn + 1; c < kColumnCount; ++c) {
      p = putTab(p);
      p = PutDecimal(p, values[c]);
    }
    p = Put(p, layout_.crlf);
  }
  return sink.Write(std::string_view(line_.data(), static_cast<std::size_t>(p - line_.data())));
}

SaveStatus MonitorFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  // The date text changes once a day; the time of day is formatted once per bin.
  clock_.Set(binEnd);
  if (layout_.mode == OutputMode::Tube) {
    for (int tube = 1; tube <= kTubeCount; ++tube) {
      SaveStatus written = WriteRow(*sinks_[tube - 1], bin[tube], 0);
      if (!written.IsOk()) return written;
    }
    return SaveStatus::Ok();
  }
  for (std::size_t row = 0; row < column8_.size(); ++row) {
    SaveStatus written = WriteRow(*sinks_.front(), bin[row], row);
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
  for (int tube = 1; tube <= kTubeCount; ++tube) {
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
