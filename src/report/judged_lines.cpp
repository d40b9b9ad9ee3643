#include "report/judged_lines.h"

#include "model/monitor_format.h"

bool JudgedChosenLines::Next(SaveLine& line, int& place, std::int64_t& ignored) {
  // The scan's reading: the first line is read before the end of the file is tested, so an
  // empty file gives one empty line to judge (and none to the save). The end is tested as
  // the next line is asked for, since the test may read the next block over the line handed out.
  while (!ended_) {
    if (lineRead_ && reader_.AtEnd()) break;
    lineRead_ = true;
    std::string_view text;
    const bool read = reader_.ReadLine(text);
    if (!read && (reader_.Failed() || reader_.Cancelled())) break;
    bool chosen = false;
    if (reader_.LineUnfinished()) {
      judge_.Unfinished();
      ++ignored;
    } else if (read) {
      chosen = Take(text, line, place, ignored);
    } else {
      judge_.Text(text, true);
    }
    signals_.AfterScanLine(monitor_, judge_.Lines());
    if (signals_.Cancelled()) break;
    if (chosen) return true;
  }
  ended_ = true;
  return false;
}

bool JudgedChosenLines::Take(std::string_view text, SaveLine& line, int& place, std::int64_t& ignored) {
  if (ReadChosenLine(text, places_, cuts_, line, place)) {
    // Valid for the save: 42 fields, and every column the scan checks is numeric.
    reading_.Malformed = false;
    reading_.DateText = line.dateText;
    reading_.TimeText = line.timeText;
    reading_.Fields[kTypeColumn] = line.typeText;
    reading_.Seconds = LineSeconds(judge_.Memo(), line.dateText, line.timeText);
    line.seconds = reading_.Seconds;
    reading_.Status = line.values[kStatusColumn];
    reading_.TubeNumber = line.values[kTubeColumn];
    reading_.NumericMask = ~std::uint64_t{0};
    judge_.Parsed(reading_, true);
    return place >= 0;
  }
  ++ignored;
  judge_.Text(text, true);
  return false;
}

Status JudgedChosenLines::JudgeRest() {
  SaveLine line;
  int place = 0;
  std::int64_t ignored = 0;
  while (Next(line, place, ignored)) {
  }
  return reader_.Failed() ? reader_.ReadError() : Status::Ok();
}
