/*
 * Keeps the User's Guide as a fixed table of lines and joins them into one string with whatever
 * line end the caller passes.
 */
#include "ui/users_guide.h"

#include <array>
#include <string_view>

namespace {

// Leading and trailing blanks are part of the text.
constexpr std::array<std::string_view, 32> kLines = {
    "",
    "User's Guide    V1.14",
    "",
    "   This program scans ZUPCore and ZUPMulti Monitor data files to produce validated output files at any bin length. Use as follows:",
    "",
    "1. Select Input Data Folder to choose the location of the ZUPSuite data text files. File names must be of the form MonitorNNN.txt or MonitorNNN.csv, where NNN = 1 to 120, or LC for Light Control. Files must consist of 42 columns, tab or comma delimited.",
    "",
    "2. Choose the monitor range to be scanned, and click Scan to initiate read and review of the input files. Results include the earliest and latest readings for each file, number of readings with monitor errors, and total number of readings. Uncheck the Verify Data box to speed up scanning if the input files are known to be good.",
    "",
    "3. Choose the first and last bins to be saved, and the output bin length. The rectangles provide up/down steps of 1, 10, 100, and 1000 bins.",
    "",
    "4. Choose one or more Output Data Types. Selections with 'tube' will be output as individual files, 1 per tube or tube pair.",
    "",
    "5. Legacy Channel files will be produced if this option is checked. These files contain 1 column of data, with 32 files produced for each monitor, 1 per data channel. ",
    "",
    "6. Multiple input readings within the time frame of a single output bin are combined either by sum or average. The number of these 'extra' readings is reported for each bin in column 5 of the output monitor or tube file.    ",
    "",
    "7. RunName specifies the name of the output data folder, which will be created alongside the input folder. The individual output files will be named with the RunName prefix plus the output data type.",
    "",
    "8. Click Save to produce the output files. Results for each monitor are reported as follows:",
    "  R = Input readings included in output",
    "  E = Input readings with errors (output as 0)",
    "  S = (Skipped) output bins with no input data (output as 0)",
    "  X = Extra readings (combined into output)",
    "   I = Ignored readings (invalid format or text)",
    "",
    "Preview reports as Save, but produces no output files.",
    "",
    "9. Save Log adds this log to file ZUPFileScanLog.txt.",
    "",
    "Note: Input data is contained in 'readings', which may or may not be periodic, and sequences of which may contain gaps. Output data is produced in 'bins', which are guaranteed to be periodic and sequentially complete.",
    "",
};

}  // namespace

std::string UsersGuideText(const std::string& lineEnd) {
  std::string text;
  // Each entry is appended as it stands, so blanks inside and at the ends of a line survive. The
  // line end goes only between entries, so 32 entries give 31 line ends.
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    // The first and last entries are empty, so the text starts and ends with a line end. With
    // lineEnd "\r" the text begins "\r" then the title line, and each empty entry between
    // paragraphs becomes a blank line. An empty lineEnd runs every entry into the next with
    // nothing between.
    if (i > 0) {
      text += lineEnd;
    }
    text += kLines[i];
  }
  // The text is built afresh on each call from the table; nothing is kept between calls.
  return text;
}
