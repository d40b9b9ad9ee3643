#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "save/bin_clock.h"
#include "save/output_writer.h"

// Writes the legacy one-column files of one monitor: for monitors 1 to 120 the 32 channel
// files <base>C01.txt to <base>C32.txt, each line one bin's value of its channel (row 0);
// for the light controller the light file <base>.txt (the base ends in "DayLight"), each
// line the legacy date and time of the bin end (hhmm from 60 s bins on, hhmmss below), two
// blanks, and min(1, value) of input columns 11 to 16 with nothing between them. A value
// of 0 is written as the digit 0, so the six light columns keep fixed positions.
// Every file starts with four header lines: its name and the first bin's day, month and
// year; the bin count; the bin length (minutes from 60 s on, else four-digit seconds);
// the first bin's end time (startTime, binCount and updateInt of the settings). Every line
// ends with crlf. Channel files are never removed at Close.
class ChannelFileWriter final : public OutputWriter {
 public:
  ChannelFileWriter(OutputFolder& folder, const WriterSettings& settings);

  // Creates the files of a monitor (the light file for the light controller) and writes
  // each one's header right after creating it.
  Status Open(const std::string& baseName, int monitor) override;
  Status WriteBin(std::int64_t binEnd, const BinTable& bin) override;
  Status Close(const TubeSeen& seen) override;
  void Abandon() override;

 private:
  Status CreateWithHeader(const std::string& stem);
  // Appends the legacy date and time of a second count, cut to hhmm from 60 s bins on.
  void AppendLegacyBinTime(std::int64_t seconds);

  OutputFolder& folder_;
  bool minuteBins_;  // bins of 60 s or more: times cut to hhmm
  std::string crlf_;
  std::string headerAfterName_;  // "   dd Mon yyyy" CRLF and header lines 2 to 4
  bool light_ = false;
  std::vector<std::unique_ptr<OutputSink>> sinks_;
  BinClock clock_;
  std::string line_;
};

std::unique_ptr<OutputWriter> MakeChannelFileWriter(OutputFolder& folder, const WriterSettings& settings);
