/*
 * Turns a popup row's text into a length in seconds, and steps a hold-repeat counter that fires
 * once its countdown from 5 reaches zero.
 */
#include "control/interval_choice.h"

#include <cstdlib>
#include <string>

std::int64_t UpdateIntOfRowText(std::string_view rowText) {
  const std::size_t fieldEnd = rowText.find(' ');
  const std::string field(rowText.substr(0, fieldEnd));
  // strtod reads "1" and "1.5" alike; the number is then truncated toward zero.
  const auto number = static_cast<std::int64_t>(std::strtod(field.c_str(), nullptr));
  // "minute" is tested before "second", so a row holding both words counts in minutes; "5 minutes"
  // gives 5 * 60 = 300.
  if (rowText.find("minute") != std::string_view::npos) {
    return number * 60;
  }
  if (rowText.find("second") != std::string_view::npos) {
    return number;
  }
  return 60;
}

bool BumpArrowRepeatTick(std::int64_t& repeat) {
  // After a press the counter is -1 and becomes 5; five more ticks bring it to 0, which fires and
  // leaves 1, so each later tick fires. A counter at 0 stays 0.
  if (repeat > 0) {
    --repeat;
    if (repeat == 0) {
      repeat = 1;
      return true;
    }
  } else if (repeat < 0) {
    repeat = 5;
  }
  return false;
}
