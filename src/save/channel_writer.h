#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "save/bin_tables.h"
#include "save/bin_clock.h"
#include "save/bin_writer.h"
#include "save/output_sink.h"

// Writes the legacy one-column files of one monitor: for monitors 1 to 120 the 32 channel
// files <base>C01.txt to <base>C32.txt, each line one bin's value of its channel (row 0);
// for the light controller the light file <base>.txt (the base ends in "DayLight"), each
// line the legacy date and time of the bin end (hhmm from 60 s bins on, hhmmss below), two
// blanks, and min(1, value) of input columns 11 to 16 with nothing between them. A value
// of 0 is written as the digit 0, so the six light columns keep fixed positions.
// Every file starts with four header lines: its name and the first bin's day, month and
// year; the bin count; the bin length (minutes from 60 s on, else four-digit seconds);
// the first bin's end time. Every line ends with CR LF. The folder must outlive the writer.
class ChannelFileWriter final : public BinWriter {
 public:
  struct Layout {
    std::int64_t startTime = 0;  // end of the first bin
    std::int64_t binCount = 1;
    std::int64_t updateInt = 60;
    std::string crlf = "\r\n";
  };

  ChannelFileWriter(OutputFolder& folder, Layout layout);

  // Creates the files of a monitor (light: true for the light controller) and writes
  // each one's header right after creating it.
  SaveStatus Open(const std::string& baseName, bool light);
  SaveStatus WriteBin(std::int64_t binEnd, const BinTable& bin) override;
  // Closes every file; channel files are never removed. Reports the first failure.
  SaveStatus Close();
  // Releases the files without further checks, after a failure has ended the pass.
  void Abandon();

 private:
  SaveStatus CreateWithHeader(const std::string& stem);
  // Appends the legacy date and time of a second count, cut to hhmm from 60 s bins on.
  void AppendLegacyBinTime(std::int64_t seconds);

  OutputFolder& folder_;
  Layout layout_;
  std::string headerAfterName_;  // "   dd Mon yyyy" CRLF and header lines 2 to 4
  bool light_ = false;
  std::vector<std::unique_ptr<OutputSink>> sinks_;
  BinClock clock_;
  std::string line_;
};
