#include "save/reading_assembler.h"

#include <algorithm>
#include <string_view>

#include "model/line_rules.h"
#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "save/output_modes.h"

ReadingAssembler::ReadingAssembler(ChosenLines& lines, const SaveContext& context, BinTables& tables, SaveTally& tally,
                                   ReadingTap* tap)
    : chosen_(lines),
      tables_(tables),
      tally_(tally),
      tap_(tap),
      rowsByType_(ModeRow(context.mode).rowsByType),
      monitorWideOnly_(context.monitorWideOnly) {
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

bool ReadingAssembler::Take(int row, const TableRow& values) {
  if (monitorWideOnly_ && values[kTubeColumn] > 0) {
    ++tubeLines_;
    return false;
  }
  Stage(row, values);
  return true;
}

void ReadingAssembler::Tap(const TableRow* values) {
  if (tap_ != nullptr) tap_->ReadingTaken({readingSeconds_, values, repeatedLines_, tubeLines_});
}

Status ReadingAssembler::Next(NextReading& reading) {
  // A reading exists exactly when this call stages a line: of the held time stamp, or the
  // first chosen line of the file. A time stamp whose lines are all left unread is passed
  // over. Otherwise the file holds no further chosen line.
  bool stagedAny = false;
  const LineReader& reader = chosen_.Reader();
  for (bool stamped = true; stamped && !stagedAny;) {
    stamped = false;
    if (held_) {
      held_ = false;
      reading_ = 1 - reading_;
      readingSeconds_ = heldSeconds_;
      repeatedLines_ = 0;
      tubeLines_ = 0;
      stamped = true;
      stagedAny = Take(heldRow_, lines_[heldLine_].values);
    }
    int place = 0;
    while (chosen_.Next(lines_[line_], place, tally_.ignored)) {
      const SaveLine& line = lines_[line_];
      const int row = RowOf(line, place);
      const bool sameReading = anyChosenLine_ && SameHeldReadingTexts(texts_[reading_].date, texts_[reading_].time,
                                                                      line.dateText, line.timeText);
      if (!sameReading) {
        // Texts equal but for letter case give equal second counts, so only the first line of
        // a reading is converted (through the date cache: one date conversion per day).
        const std::int64_t seconds = ChosenLineSeconds(line, dateCache_);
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
        repeatedLines_ = 0;
        tubeLines_ = 0;
      } else {
        ++repeatedLines_;
      }
      stamped = true;
      stagedAny = Take(row, line.values) || stagedAny;
    }
    if (reader.Failed() || reader.Cancelled()) break;
    if (stamped && !stagedAny) Tap(nullptr);
  }
  if (reader.Failed()) {
    return reader.ReadError();
  }
  reading.cancelled = reader.Cancelled();
  reading.endOfData = !stagedAny;
  reading.seconds = stagedAny ? readingSeconds_ : 0;
  if (stagedAny && !reading.cancelled) Tap(&tables_.readingStage[0]);
  return Status::Ok();
}

Status TapEveryReading(ChosenLines& lines, const SaveContext& context, BinTables& tables, SaveTally& tally,
                       ReadingTap& tap) {
  ReadingAssembler assembler(lines, context, tables, tally, &tap);
  NextReading reading;
  while (true) {
    if (Status next = assembler.Next(reading); !next.IsOk()) return next;
    if (reading.cancelled || reading.endOfData) return Status::Ok();
    assembler.ClearStagedRows();
  }
}
