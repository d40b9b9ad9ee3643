#include "save/reading_assembler.h"

#include <algorithm>
#include <string_view>

#include "model/line_rules.h"
#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "save/output_modes.h"

int ReadingAssembler::TypePlace(std::string_view column8) {
  if (const int* known = spellings_.Find(column8)) return *known;
  const TypeKey key = TypeKeyOfLine(column8);
  const auto found = std::find(context_.keys.begin(), context_.keys.end(), key);
  const int place = found == context_.keys.end() ? -1 : static_cast<int>(found - context_.keys.begin());
  spellings_.Keep(column8, place);
  return place;
}

ReadingAssembler::ReadingAssembler(LineReader& reader, const SaveContext& context, BinTables& tables, SaveTally& tally,
                                   SaveLineTap* tap)
    : reader_(reader),
      context_(context),
      tables_(tables),
      tally_(tally),
      tap_(tap),
      rowsByType_(ModeRow(context.mode).rowsByType) {
  stagedRows_.reserve(kTableRows);
}

int ReadingAssembler::RowOf(const SaveLine& line, int place) const {
  if (rowsByType_) {
    return place;
  }
  // Else (Tube and Channel mode) the row is the tube number, whole part, kept within 0..99.
  return static_cast<int>(std::clamp<std::int64_t>(line.values[kTubeColumn], 0, kTableRows - 1));
}

void ReadingAssembler::Stage(int row, const TableRow& values) {
  TableRow& target = tables_.readingStage[row];
  CopyRow(target, values);
  // The date, time and type columns are never staged.
  target[kDateColumn] = 0;
  target[kTimeColumn] = 0;
  target[kTypeColumn] = 0;
  tables_.tubeSeen[row] = true;
  if (!staged_[row]) {
    staged_[row] = true;
    stagedRows_.push_back(row);
  }
}

void ReadingAssembler::Hold(int row, const SaveLine& line, std::int64_t seconds) {
  held_ = true;
  heldRow_ = row;
  heldLine_ = line_;
  line_ = 1 - line_;
  Texts& held = texts_[1 - reading_];
  held.date.Assign(line.dateText);
  held.time.Assign(line.timeText);
  heldSeconds_ = seconds;
}

void ReadingAssembler::ClearStagedRows() {
  // The rows keep their values: a row is read only while staged, and staging overwrites
  // the whole row, so zeroing it here would only cost stores.
  for (const int row : stagedRows_) staged_[row] = false;
  stagedRows_.clear();
}

SaveStatus ReadingAssembler::Next(NextReading& reading) {
  // A reading exists exactly when this call stages a line: the held one, or the first
  // chosen line of the file. Otherwise the file holds no further chosen line.
  bool stagedAny = false;
  if (held_) {
    held_ = false;
    reading_ = 1 - reading_;
    readingSeconds_ = heldSeconds_;
    Stage(heldRow_, lines_[heldLine_].values);
    stagedAny = true;
  }
  std::string_view text;
  while (reader_.ReadLine(text)) {
    if (reader_.LineUnfinished()) {
      ++tally_.ignored;
      continue;
    }
    SaveLine& line = lines_[line_];
    if (!SplitSaveLine(text, cuts_, line)) {
      ++tally_.ignored;
      continue;
    }
    // A line of a type not chosen only counts when it is invalid: its counts are judged, not read.
    const int place = TypePlace(line.typeText);
    if (place < 0) {
      if (!SaveCountsNumeric(text, cuts_)) ++tally_.ignored;
      continue;
    }
    if (!ReadSaveCounts(text, cuts_, line)) {
      ++tally_.ignored;
      continue;
    }
    if (tap_ != nullptr) tap_->ChosenLine(line, place);
    const int row = RowOf(line, place);
    const bool sameReading = anyChosenLine_ && SameHeldReadingTexts(texts_[reading_].date, texts_[reading_].time,
                                                                    line.dateText, line.timeText);
    if (!sameReading) {
      // Texts equal but for letter case give equal second counts, so only the first line of
      // a reading is converted (through the date cache: one date conversion per day).
      const std::int64_t seconds = LineSeconds(dateCache_, line.dateText, line.timeText);
      if (!IsShowableSeconds(seconds)) {
        ++tally_.ignored;
        continue;
      }
      if (anyChosenLine_) {
        Hold(row, line, seconds);
        break;
      }
      anyChosenLine_ = true;
      texts_[reading_].date.Assign(line.dateText);
      texts_[reading_].time.Assign(line.timeText);
      readingSeconds_ = seconds;
    }
    Stage(row, line.values);
    stagedAny = true;
  }
  if (reader_.Failed()) {
    return reader_.ReadError();
  }
  reading.cancelled = reader_.Cancelled();
  reading.endOfData = !stagedAny;
  reading.seconds = stagedAny ? readingSeconds_ : 0;
  return SaveStatus::Ok();
}
