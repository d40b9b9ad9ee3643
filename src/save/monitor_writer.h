#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "save/bin_tables.h"
#include "save/bin_clock.h"
#include "save/bin_writer.h"
#include "save/output_sink.h"
#include "save/save_context.h"

// Writes the monitor file (Monitor mode) or the 32 tube files (Tube mode) of one monitor.
// Each bin gives one line per written row: the largest reading index, the bin end's date
// and time texts, columns 4 to 7, the type text (or "0"), columns 9 and 10 and the 32
// channel values, separated by tabs and ended by CR LF. Monitor mode writes rows 0 to
// (types - 1) in type-list order into <base>.txt; Tube mode writes row t into
// <base>T<tt>.txt for t = 1..32. The folder must outlive the writer.
class MonitorFileWriter final : public BinWriter {
 public:
  struct Layout {
    OutputMode mode = OutputMode::Monitor;  // Monitor or Tube
    std::vector<std::string> types;         // the normalised type list
    bool typeInColumn8 = true;              // else column 8 is "0"
    std::string htab = "\t";
    std::string crlf = "\r\n";
  };

  MonitorFileWriter(OutputFolder& folder, Layout layout);

  // Creates the monitor's files anew, in the order 1 to 32 for tubes.
  SaveStatus Open(const std::string& baseName);
  SaveStatus WriteBin(std::int64_t binEnd, const BinTable& bin) override;
  // Closes every file; in Tube mode then removes the files of tubes whose TubeSeen flag is
  // clear. Reports the first failure, but closes the other files all the same.
  SaveStatus Close(const TubeSeen& seen);
  // Releases the files without further checks, after a failure has ended the pass.
  void Abandon();

 private:
  SaveStatus WriteRow(OutputSink& sink, const TableRow& row, std::size_t typeIndex);

  OutputFolder& folder_;
  Layout layout_;
  std::vector<std::string> column8_;   // field 8 text of each written row
  std::vector<std::string> zeroTails_; // fields 4 to 42 and the line end of a row of zeros
  std::vector<std::string> names_;     // file names, index 0 for Monitor mode, t - 1 for tubes
  std::vector<std::unique_ptr<OutputSink>> sinks_;
  BinClock clock_;                     // date and time texts of the bin in hand
  std::vector<char> line_;             // reused line buffer, long enough for any line
};
