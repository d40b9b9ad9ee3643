#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "model/data_type.h"
#include "model/held_text.h"
#include "model/monitor_line.h"
#include "save/bin_tables.h"
#include "save/chosen_lines.h"
#include "save/reading_tap.h"
#include "save/save_context.h"
#include "save/save_line_parse.h"

// The next reading of a monitor file, staged into the reading stage.
struct NextReading {
  bool endOfData = false;    // no further reading: the file holds no more chosen lines
  bool cancelled = false;    // the reader saw the cancel flag; nothing of this call counts
  std::int64_t seconds = 0;  // the reading's second count, when there is one
};

// Assembles a monitor file's lines into readings: consecutive chosen lines whose date and
// time texts are equal (letter case ignored) form one reading; invalid lines (counted as
// ignored) and lines of other types between them do not interrupt it. A chosen line whose
// second count the bin range cannot show (IsShowableSeconds) is invalid too: ignored. The line that
// starts the next reading is held and staged by the next call, so each line is read once.
// A last line that its writer has not finished yet is ignored like an invalid one. With the
// context's monitorWideOnly, tube lines (column 7 above 0) mark their time stamp but are not
// staged, and a time stamp of tube lines alone is no reading: the next one is assembled.
// The lines, the tables, the tally and the tap (when given, for a context of one type: it
// sees every reading as it is assembled) must outlive the assembler.
class ReadingAssembler {
 public:
  ReadingAssembler(ChosenLines& lines, const SaveContext& context, BinTables& tables, SaveTally& tally,
                   ReadingTap* tap = nullptr);

  // Reads up to the first line of the following reading. Fails only when the file cannot
  // be read (the lines' reader's error says which file and why).
  Status Next(NextReading& reading);

  // The rows staged since the last ClearStagedRows, each once.
  const std::vector<int>& StagedRows() const { return stagedRows_; }
  // Unstages the staged rows of the reading stage (a discarded or added reading). Their
  // values stay in the table but are never read again before the row is staged anew.
  void ClearStagedRows();

 private:
  // Row of a valid line whose type has the given place in the chosen type list.
  int RowOf(const SaveLine& line, int place) const;
  void Stage(int row, const TableRow& values);
  void Hold(int row, const SaveLine& line, std::int64_t seconds);
  // Stages a line of the reading, unless it is a tube line left unread; true when staged.
  bool Take(int row, const TableRow& values);
  // Hands the time stamp in hand to the tap: a reading, or tube lines alone (values null).
  void Tap(const TableRow* values);

  ChosenLines& chosen_;
  BinTables& tables_;
  SaveTally& tally_;
  ReadingTap* const tap_;
  const bool rowsByType_;  // the mode's rows are the chosen types, else tube numbers
  const bool monitorWideOnly_;

  // Lines are read into one slot; a line that starts the next reading is held by reading
  // the lines after it into the other slot, so that its values are not copied aside.
  std::array<SaveLine, 2> lines_;
  std::size_t line_ = 0;  // the slot the next line is read into
  bool anyChosenLine_ = false;

  bool held_ = false;
  int heldRow_ = 0;
  std::size_t heldLine_ = 0;  // the slot of the held line
  std::int64_t heldSeconds_ = 0;

  // The date and time texts of the reading in hand (slot reading_) and of the held line
  // (the other slot): when the held line starts the next reading, the slots swap roles.
  struct Texts {
    HeldText date;
    HeldText time;
  };
  std::array<Texts, 2> texts_;
  std::size_t reading_ = 0;
  std::int64_t readingSeconds_ = 0;
  DateMemo dateCache_;  // the date of the last reading and its second count

  std::array<bool, kTableRows> staged_{};
  std::vector<int> stagedRows_;

  // For the tap: the lines of the time stamp in hand after its first, and its tube lines left unread.
  std::int64_t repeatedLines_ = 0;
  std::int64_t tubeLines_ = 0;
};

// Assembles every reading of the lines to the end of the file for the tap alone, as a bin
// loop's assembly would; tables and tally are the assembly's working room. Fails only when
// the file cannot be read; stops quietly when the reader sees its cancel flag.
Status TapEveryReading(ChosenLines& lines, const SaveContext& context, BinTables& tables, SaveTally& tally,
                       ReadingTap& tap);
