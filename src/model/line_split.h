#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/monitor_format.h"

inline constexpr std::size_t kLineSeparators = kColumnCount - 1;

// Offsets of the 41 separators of a 42-field line. The entries past the 41st are scratch
// room: FindSeparators writes offsets eight at a time and may fill up to seven of them.
using SeparatorOffsets = std::array<std::size_t, kLineSeparators + 7>;

// Where the 41 separators of a 42-field line are. False when the line holds more or fewer
// than 41 of them. Finds them 64 bytes at a time, so that the fields can then be read
// independently of each other instead of one after the other. Only the offsets of the
// first `wanted` separators are sure to be written; all 41 are counted in any case.
bool FindSeparators(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted = kLineSeparators);

// FindSeparators (wanted at least 8), and in the same steps whether the fields after the
// eighth separator, columns 9 to 42, are all plain digits: plainCounts is then what
// PlainDigitFieldsFrom(line, at[7] + 1, separator) says. plainCounts is meaningful only
// when true is returned.
bool FindSeparatorsAndPlainCounts(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted,
                                  bool& plainCounts);

// The separator bits of a line, one word per 64 bytes, kept by FindSeparatorsKeepingBits so
// that the offsets past the eighth are written only for the lines that need them. Lines
// longer than kBlocks words keep none (kept is then false).
struct SeparatorBits {
  static constexpr std::size_t kBlocks = 8;
  std::array<std::uint64_t, kBlocks> words;
  bool kept = false;
};

// FindSeparatorsAndPlainCounts with the offsets of the first eight separators written and
// the separator bits kept in bits, for WriteLaterSeparators.
bool FindSeparatorsKeepingBits(std::string_view line, char separator, SeparatorOffsets& at, SeparatorBits& bits,
                               bool& plainCounts);

// Writes the offsets of all 41 separators of a line that FindSeparatorsKeepingBits found
// true with the same separator (from the kept bits, or from the line when none were kept).
void WriteLaterSeparators(std::string_view line, char separator, const SeparatorBits& bits, SeparatorOffsets& at);

// Whether every field from offset from to the end of the line is one or more of the digits
// "0" to "9" (and so numeric), the fields cut at separator. False when from is the line's
// size (an empty last field). 16 bytes at a time, with no step per field.
bool PlainDigitFieldsFrom(std::string_view line, std::size_t from, char separator);
