#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "save/bin_tables.h"
#include "save/bin_writer.h"
#include "save/output_sink.h"
#include "save/save_context.h"

// What a writer of any output mode is made from: the pass's settings that shape the text
// of its files. Fixed for a whole pass.
struct WriterSettings {
  std::vector<std::string> types;  // the normalised type list (row i is types[i])
  std::int64_t startTime = 0;      // end of the first bin
  std::int64_t binCount = 1;       // bins per monitor without a cancel
  std::int64_t updateInt = 60;     // bin length in seconds
  bool typeInColumn8 = true;       // else column 8 of monitor and tube files is "0"
  std::string htab = "\t";
  std::string crlf = "\r\n";
};

// The files of one monitor in one output mode. A writer is used for one monitor: Open, then
// WriteBin for every completed bin, then Close; or, once a failure or an exception has ended
// the monitor, Abandon instead of Close. The folder must outlive the writer.
class OutputWriter : public BinWriter {
 public:
  // Creates the monitor's files anew (monitor: 1..120, or the light controller). On failure
  // the files created so far stay open for Abandon.
  virtual Status Open(const std::string& baseName, int monitor) = 0;
  // Flushes and closes every file, then removes the files the mode leaves out when they got
  // no line (seen: the rows of the bin tables that received a line). Reports the first
  // failure, but closes the other files all the same.
  virtual Status Close(const TubeSeen& seen) = 0;
  // Releases the files without further checks; what was written so far stays, and buffered
  // text still goes out where it can.
  virtual void Abandon() = 0;
};

// Closes every file of a writer that keeps several, then forgets them; reports the first
// failure, but closes the others all the same.
Status CloseSinks(std::vector<std::unique_ptr<OutputSink>>& sinks);

// Closes every file without further checks, then forgets them (Abandon of such a writer).
void AbandonSinks(std::vector<std::unique_ptr<OutputSink>>& sinks);

// The name of a numbered file of a monitor without its ".txt": the base name, the mode's
// mark ("T", "C") and the number in two digits.
std::string NumberedFileStem(const std::string& baseName, std::string_view mark, int number);

// Makes a mode's writer for one monitor.
using MakeOutputWriter = std::unique_ptr<OutputWriter> (*)(OutputFolder& folder, const WriterSettings& settings);
