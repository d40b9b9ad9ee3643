/*
 * Finds the place of each line's type in the chosen list and walks a reader's lines, skipping
 * invalid, unfinished and unchosen ones. Places are remembered per spelling, so the linear search
 * in keys_ runs once per new spelling.
 */
#include "save/chosen_lines.h"

#include <algorithm>

int ChosenTypePlaces::Of(std::string_view column8) {
  if (const int* known = spellings_.Find(column8)) return *known;
  const TypeKey key = TypeKeyOfLine(column8);
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  // The first match wins for duplicate keys. -1 is remembered too, so an unchosen spelling costs
  // one lookup next time.
  const int place = found == keys_.end() ? -1 : static_cast<int>(found - keys_.begin());
  spellings_.Keep(column8, place);
  return place;
}

std::int64_t ChosenLineSeconds(const SaveLine& line, DateMemo& memo) {
  return line.seconds != SaveLine::kSecondsNotRead ? line.seconds : LineSeconds(memo, line.dateText, line.timeText);
}

bool FileChosenLines::Next(SaveLine& line, int& place, std::int64_t& ignored) {
  std::string_view text;
  while (reader_.ReadLine(text)) {
    if (reader_.LineUnfinished() || !ReadChosenLine(text, places_, cuts_, line, place)) {
      ++ignored;
      continue;
    }
    // Lines of unchosen types are skipped without adding to ignored.
    if (place < 0) continue;
    // Reset so that ChosenLineSeconds derives the second count from the date and time texts.
    line.seconds = SaveLine::kSecondsNotRead;
    return true;
  }
  return false;
}
