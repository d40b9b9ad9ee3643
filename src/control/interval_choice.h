#pragma once

#include <cstdint>
#include <string_view>

// The bin length in seconds that a row of the bin length popup stands for: the row's first
// blank-separated field read as a decimal number (truncated), times 60 when the row
// contains "minute", as it is when it contains "second". Any other row, the separator and
// "no row" (an empty text) among them, gives 60.
std::int64_t UpdateIntOfRowText(std::string_view rowText);

// One tick of the press-and-hold repeat of the arrow rectangles. The counter is -1 right
// after a press, 0 when nothing is held. Returns true when the tick steps the held
// rectangle once more: the first repeat comes on the sixth tick after the press, then
// one on every tick.
bool BumpArrowRepeatTick(std::int64_t& repeat);
