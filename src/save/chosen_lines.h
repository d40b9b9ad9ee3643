#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/data_type.h"
#include "model/line_reader.h"
#include "model/monitor_line.h"
#include "model/spelling_memo.h"
#include "save/save_line_parse.h"

// The place of a column 8 text in a chosen type list ("0" read as "Ct"), or -1. The last
// few spellings met are remembered: a spelling's place never changes within a pass.
class ChosenTypePlaces {
 public:
  // keys must outlive the places.
  explicit ChosenTypePlaces(const std::vector<TypeKey>& keys) : keys_(keys) {}
  int Of(std::string_view column8);

 private:
  const std::vector<TypeKey>& keys_;
  SpellingMemo<int> spellings_;
};

// Reads a line as a reading assembly takes it: false when it is not valid for the save
// (ParseSaveLine false). Else place is its type's place in the chosen list, or -1 for a type
// not chosen, whose counts are only judged, not read. cuts is the parse's working room.
inline bool ReadChosenLine(std::string_view text, ChosenTypePlaces& places, SaveLineCuts& cuts, SaveLine& line,
                           int& place) {
  if (!SplitSaveLine(text, cuts, line)) return false;
  place = places.Of(line.typeText);
  return place < 0 ? SaveCountsNumeric(text, cuts) : ReadSaveCounts(text, cuts, line);
}

// The second count of a chosen line: the one its reader gave, else from its texts through memo.
std::int64_t ChosenLineSeconds(const SaveLine& line, DateMemo& memo);

// The lines a reading assembly takes from one monitor file: in file order, those valid for
// the save (ParseSaveLine true) whose type is in the chosen list.
class ChosenLines {
 public:
  virtual ~ChosenLines() = default;
  // Reads up to the next chosen line into line (its views live until the next call) and
  // gives its type's place in the chosen list. Each line passed over that is invalid, or
  // that its writer has not finished, adds 1 to ignored. False when no further line can be
  // read: at the file's end, or when the reader failed or saw its cancel flag (Reader()).
  virtual bool Next(SaveLine& line, int& place, std::int64_t& ignored) = 0;
  virtual const LineReader& Reader() const = 0;
};

// The chosen lines of a file, read by its reader alone.
class FileChosenLines final : public ChosenLines {
 public:
  // reader and keys must outlive the lines.
  FileChosenLines(LineReader& reader, const std::vector<TypeKey>& keys) : reader_(reader), places_(keys) {}
  bool Next(SaveLine& line, int& place, std::int64_t& ignored) override;
  const LineReader& Reader() const override { return reader_; }

 private:
  LineReader& reader_;
  ChosenTypePlaces places_;
  SaveLineCuts cuts_;
};
