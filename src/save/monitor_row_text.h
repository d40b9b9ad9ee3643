#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/bin_clock.h"
#include "save/bin_tables.h"

// The text of one line of a monitor file or a tube file, the layout both share: the
// largest reading index, the bin end's date and time texts, columns 4 to 7, the type text
// (or "0"), columns 9 and 10 and the 32 channel values, separated by htab and ended by crlf.
class MonitorRowText {
 public:
  // column8: the column 8 text of each row kind, in the order Line's typeIndex counts.
  MonitorRowText(std::string_view htab, std::string_view crlf, const std::vector<std::string>& column8);

  // Moves to the end of the next bin (a second count): the date and time texts of its lines.
  void SetBinEnd(std::int64_t binEnd);

  // The line of a row with the column 8 text of typeIndex. The view lies in a buffer that
  // the next call reuses.
  std::string_view Line(const TableRow& row, std::size_t typeIndex);

 private:
  // A text kept with room to be copied in one fixed-size move.
  struct PaddedText {
    std::string bytes;  // the text, then zeros up to kPad more
    std::size_t size = 0;
  };
  static PaddedText Padded(std::string_view text);
  char* PutNumbers(char* out, const TableRow& row, int from, int to) const;

  std::string htab_;
  PaddedText crlf_;
  bool tabIsTab_;                       // htab is one tab: numbers come from a table
  std::vector<PaddedText> column8_;     // htab and the field 8 text of each row kind
  std::vector<std::string> zeroTails_;  // fields 4 to 42 and the line end of a row of zeros
  PaddedText dateTime_;                 // htab, date text, htab, time text of the bin end
  BinClock clock_;                      // date and time texts of the bin in hand
  std::size_t lineBytesButDateTime_;    // room a line needs besides the date and time texts
  std::vector<char> line_;              // reused line buffer, long enough for any line
};
