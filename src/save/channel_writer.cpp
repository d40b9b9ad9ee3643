/*
 * Writes the legacy one-column files of one monitor. The constructor builds the header text that
 * follows each file name once from the settings. Open creates the files and writes their headers,
 * and WriteBin adds one line per file for each bin. For the light controller there is one file
 * whose lines hold the bin time and six 0/1-style digits; other monitors get kChannelCount files
 * of one number per line. Open must come before WriteBin, and Open drops any sinks a previous
 * monitor left.
 */
#include "save/channel_writer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "save/decimal_text.h"

namespace {

// Indexed by the month number minus 1 after clamping to 1..12, so a malformed month text still
// selects an entry instead of reading out of range.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A bin length of 60 s or more switches both the header's bin-length line and the time cut, e.g.
// 60 gives true and 59 gives false.
bool MinuteBins(std::int64_t updateInt) { return updateInt >= 60; }

// Positions of the legacy text "yyyymmdd hhmmss" (from 0).
std::string_view Part(std::string_view legacy, std::size_t from, std::size_t count) {
  // A start past the end gives an empty view, and substr clips count at the end, so a short legacy
  // text yields shorter or empty parts rather than throwing.
  return from < legacy.size() ? legacy.substr(from, count) : std::string_view();
}

std::string HeaderAfterName(const WriterSettings& layout) {
  const std::string legacy = LegacyDateTime(layout.startTime);
  const std::string_view text = legacy;
  std::string header = "   ";
  header.append(Part(text, 6, 2)).append(" ");
  const std::string_view month = Part(text, 4, 2);
  // A missing month field falls back to 1, and non-digit bytes give an arbitrary number that the
  // clamp below keeps within 1..12.
  const int monthNumber = month.size() == 2 ? (month[0] - '0') * 10 + (month[1] - '0') : 1;
  header.append(kMonths[std::clamp(monthNumber, 1, 12) - 1]).append(" ");
  header.append(Part(text, 0, 4)).append(layout.crlf);
  AppendDecimal(header, layout.binCount);
  header.append(layout.crlf);
  // Minute bins write whole minutes and the hhmm part of the time, e.g. 300 gives "5"; shorter
  // bins write four-digit seconds and hhmmss, e.g. 30 gives "0030".
  if (MinuteBins(layout.updateInt)) {
    AppendDecimal(header, layout.updateInt / 60);
    header.append(layout.crlf).append(Part(text, 9, 4));
  } else {
    AppendZeroPadded(header, layout.updateInt, 4);
    header.append(layout.crlf).append(Part(text, 9, 6));
  }
  header.append(layout.crlf);
  return header;
}

}  // namespace

ChannelFileWriter::ChannelFileWriter(OutputFolder& folder, const WriterSettings& settings)
    : folder_(folder),
      minuteBins_(MinuteBins(settings.updateInt)),
      crlf_(settings.crlf),
      headerAfterName_(HeaderAfterName(settings)) {
  // Reserved once so that typical bin lines, which are rebuilt in this buffer, do not reallocate.
  line_.reserve(64);
}

void ChannelFileWriter::AppendLegacyBinTime(std::int64_t seconds) {
  clock_.Set(seconds);
  const std::size_t start = line_.size();
  line_.append(clock_.LegacyDate()).append(clock_.LegacyTime());
  // Keeps at most 13 appended characters for minute bins and 15 otherwise, matching the header's
  // Part(text, 9, 4) versus Part(text, 9, 6); a shorter text is left as it is.
  line_.resize(start + std::min<std::size_t>(line_.size() - start, minuteBins_ ? 13 : 15));
}

// Sinks are pushed in creation order, which WriteBin relies on when it indexes channel files by
// channel - 1; a failed Create pushes nothing.
Status ChannelFileWriter::CreateWithHeader(const std::string& stem) {
  std::unique_ptr<OutputSink> sink;
  Status created = folder_.Create(stem + ".txt", sink);
  if (!created.IsOk()) return created;
  sinks_.push_back(std::move(sink));
  return sinks_.back()->Write(stem + headerAfterName_);
}

Status ChannelFileWriter::Open(const std::string& baseName, int monitor) {
  sinks_.clear();
  light_ = monitor == kLightControllerMonitor;
  if (light_) {
    return CreateWithHeader(baseName);
  }
  // Stops at the first failure; files already created stay in sinks_ for Close or Abandon.
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    Status opened = CreateWithHeader(NumberedFileStem(baseName, "C", channel));
    if (!opened.IsOk()) return opened;
  }
  return Status::Ok();
}

Status ChannelFileWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  // Only row 0 of the bin is read for either layout.
  const TableRow& row = bin[0];
  if (light_) {
    line_.clear();
    AppendLegacyBinTime(binEnd);
    line_.append("  ");
    for (int c = kFirstChannelColumn; c < kFirstChannelColumn + kLightChannels; ++c) {
      // The min turns any count above 1 into 1 and leaves 0 as 0, so each light column is one
      // digit wide with no separator.
      AppendDecimal(line_, std::min<std::int64_t>(1, row[c]));
    }
    line_.append(crlf_);
    return sinks_.front()->Write(line_);
  }
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    line_.clear();
    AppendDecimal(line_, row[kFirstChannelColumn + channel - 1]);
    line_.append(crlf_);
    // Stops at the first failed write, so higher channel files miss this bin.
    Status written = sinks_[channel - 1]->Write(line_);
    if (!written.IsOk()) return written;
  }
  return Status::Ok();
}

Status ChannelFileWriter::Close(const TubeSeen& /*seen*/) { return CloseSinks(sinks_); }

void ChannelFileWriter::Abandon() { AbandonSinks(sinks_); }

std::unique_ptr<OutputWriter> MakeChannelFileWriter(OutputFolder& folder, const WriterSettings& settings) {
  return std::make_unique<ChannelFileWriter>(folder, settings);
}
