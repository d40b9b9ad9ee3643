#include "save/save_line_parse.h"

#include <array>
#include <bit>
#include <cstdint>

#include "model/avx512_tricks.h"
#include "model/byte_tricks.h"
#include "model/monitor_format.h"
#include "model/number_field_parse.h"
#include "model/parse_forms.h"

namespace {

// Columns 9 to 42: the counts.
constexpr int kFirstCountColumn = kTypeColumn + 1;

// The number of a field that must be numeric; false when it is not.
bool ReadNumber(const char* data, std::size_t begin, std::size_t end, const char* lineEnd, std::int64_t& value) {
  const NumberField field = ReadWholeField(data + begin, data + end, lineEnd);
  value = field.value;
  return field.numeric;
}

// The count columns when each is one to four plain digits (checked by the caller 16 bytes
// at a time, all but the length). The four bytes up to a field's end can always be loaded:
// eight separators lie before column 9. False when a field is longer than four digits;
// the values are then to be read again.
bool ReadShortCounts(const char* data, const SeparatorOffsets& cuts, TableRow& values) {
  std::size_t lengthsLess1 = 0;  // the lengths less 1, ORed: below 4 when every field fits
  std::size_t begin = cuts[kFirstCountColumn - 1] + 1;
  for (int column = kFirstCountColumn; column < kColumnCount; ++column) {
    const std::size_t end = cuts[column];
    const std::size_t length = end - begin;
    lengthsLess1 |= length - 1;
    values[column] = byte_tricks::FourDigits(byte_tricks::FieldToEnd4(data + end, length));
    begin = end + 1;
  }
  return lengthsLess1 < 4;
}

// Calls take(end, column) for the count columns 9 to 42 of a line whose separator bits were
// kept, in order, with the offset where each ends; begin is where column 9 starts. The
// line holds 41 separators, so the bits from column 9 on end columns 9 to 41, and the last
// ends with the line.
template <typename Take>
void ForEachCountEnd(std::size_t size, const SeparatorBits& bits, std::size_t begin, Take take) {
  int column = kFirstCountColumn;
  for (std::size_t base = begin / 64 * 64; base < size; base += 64) {
    std::uint64_t word = bits.words[base / 64];
    if (base < begin) word &= ~std::uint64_t{0} << (begin - base);
    for (; word != 0; word &= word - 1) take(base + static_cast<std::size_t>(byte_tricks::LowestBit(word)), column++);
  }
  take(size, kColumnCount - 1);
}

// The count columns of a line whose separator bits were kept, read as ReadShortCounts reads
// them but straight from the bits, without writing their offsets first; begin is where
// column 9 starts. False when a field is longer than four digits.
bool ReadShortCountsFromBits(const char* data, std::size_t size, const SeparatorBits& bits, std::size_t begin,
                             TableRow& values) {
  std::size_t lengthsLess1 = 0;
  ForEachCountEnd(size, bits, begin, [&](std::size_t end, int column) {
    const std::size_t length = end - begin;
    lengthsLess1 |= length - 1;
    values[column] = byte_tricks::FourDigits(byte_tricks::FieldToEnd4(data + end, length));
    begin = end + 1;
  });
  return lengthsLess1 < 4;
}

// Whether a field of the counts (from begin on, separators as the kept bits say) holds more
// than two bytes: three bytes in a row that are no separator.
bool AnyCountLongerThanTwo(std::size_t size, const SeparatorBits& bits, std::size_t begin) {
  const std::size_t blocks = (size + 63) / 64;
  const auto inField = [&](std::size_t block) {
    if (block >= blocks) return std::uint64_t{0};
    const std::size_t base = block * 64;
    std::uint64_t bytes = size - base >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (size - base)) - 1;
    if (base < begin) bytes &= ~std::uint64_t{0} << (begin - base);
    return ~bits.words[block] & bytes;
  };
  std::uint64_t runs = 0;
  std::uint64_t here = inField(begin / 64);
  for (std::size_t block = begin / 64; block < blocks; ++block) {
    const std::uint64_t next = inField(block + 1);
    runs |= here & (here >> 1 | next << 63) & (here >> 2 | next << 62);
    here = next;
  }
  return runs != 0;
}

// The count columns when each is one or two plain digits, the usual counts of a recording,
// from the kept separator bits. Every byte's pair value is worked out 16 bytes at a time,
// and each field's number is then the one at its last digit. False when a field is longer
// (nothing is written then). Tricks: the 16-byte tricks of one form (byte_tricks::WithTricks).
template <typename Tricks>
bool ReadPairCountsFromBits(const char* data, std::size_t size, const SeparatorBits& bits, char separator,
                            std::size_t begin, TableRow& values) {
  if (AnyCountLongerThanTwo(size, bits, begin)) return false;
  // Pair values by position in the line. The last piece is read as the line's last 16
  // bytes; what it gives before begin is never looked at, and the byte before each piece
  // can be read (begin follows column 8).
  std::array<unsigned char, SeparatorBits::kBlocks * 64> pairs;
  for (std::size_t at = begin; at < size; at += 16) {
    const std::size_t from = at + 16 <= size ? at : size - 16;
    Tricks::PairValues16(data + from, separator, pairs.data() + from);
  }
  ForEachCountEnd(size, bits, begin, [&](std::size_t end, int column) { values[column] = pairs[end - 1]; });
  return true;
}

#if defined(ZFS_AVX512_FORMS)
// ReadPairCountsFromBits 64 bytes at a time: every byte's pair value in one register; the
// values at the fields' ends (the bytes before a separator, and the line's last) gathered in
// column order by the byte compress, block after block in one register; then widened eight
// at a time into the row.
ZFS_AVX512_TARGET bool ReadPairCountsAvx512(const char* data, std::size_t size, const SeparatorBits& bits,
                                            char separator, std::size_t begin, TableRow& values) {
  if (AnyCountLongerThanTwo(size, bits, begin)) return false;
  constexpr std::size_t kCountFields = kColumnCount - kFirstCountColumn;
  static_assert(kCountFields == 34, "four groups of eight and two");
  const __m512i zeroDigit = _mm512_set1_epi8('0');
  const __m512i separators = _mm512_set1_epi8(separator);
  __m512i gathered = _mm512_setzero_si512();
  std::size_t found = 0;
  char lastDigit = 0;  // the digit of the byte before the block, 0 for a separator
  for (std::size_t base = begin / 64 * 64; base < size; base += 64) {
    const std::size_t left = size - base;
    const __mmask64 inBlock = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
    const __m512i block = _mm512_maskz_loadu_epi8(inBlock, data + base);
    const __mmask64 digitBytes = inBlock & ~_mm512_cmpeq_epi8_mask(block, separators);
    const __m512i digits = _mm512_maskz_sub_epi8(digitBytes, block, zeroDigit);
    // Each byte's digit before it: the block's digits one place on, the last one before first.
    const __m512i before = _mm512_mask_set1_epi8(_mm512_maskz_expand_epi8(~__mmask64{1}, digits), 1, lastDigit);
    const __m512i twice = _mm512_add_epi8(before, before);
    const __m512i eightTimes = _mm512_add_epi8(_mm512_add_epi8(twice, twice), _mm512_add_epi8(twice, twice));
    const __m512i pairs = _mm512_add_epi8(digits, _mm512_add_epi8(eightTimes, twice));
    std::uint64_t ends = bits.words[base / 64] >> 1;
    if (left > 64) {
      ends |= bits.words[base / 64 + 1] << 63;
      lastDigit = data[base + 63] == separator ? char{0} : static_cast<char>(data[base + 63] - '0');
    } else {
      ends |= std::uint64_t{1} << (left - 1);
    }
    if (base < begin) ends &= ~std::uint64_t{0} << (begin - base);
    // This block's values go after those found before.
    const __m512i blockValues = _mm512_maskz_compress_epi8(ends, pairs);
    gathered = _mm512_or_si512(gathered, _mm512_maskz_expand_epi8(~__mmask64{0} << found, blockValues));
    found += static_cast<std::size_t>(std::popcount(ends));
    if (found > kCountFields) return false;
  }
  if (found != kCountFields) return false;
  std::int64_t* const row = values.data() + kFirstCountColumn;
  for (std::size_t group = 0; group < 4; ++group) {
    _mm512_storeu_si512(row + 8 * group, byte_tricks::avx512::WidenEight(gathered, 8 * group));
  }
  _mm512_mask_storeu_epi64(row + 32, 0x3, byte_tricks::avx512::WidenEight(gathered, 32));
  return true;
}
#endif

// The counts of one or two plain digits, by the active form.
bool ReadPairCounts(const char* data, std::size_t size, const SeparatorBits& bits, char separator, std::size_t begin,
                    TableRow& values) {
  const ParseForm form = ActiveForm();
#if defined(ZFS_AVX512_FORMS)
  if (form == ParseForm::kAvx512) return ReadPairCountsAvx512(data, size, bits, separator, begin, values);
#endif
  return byte_tricks::WithTricks(form, [&](auto tricks) {
    return ReadPairCountsFromBits<decltype(tricks)>(data, size, bits, separator, begin, values);
  });
}

std::size_t FieldBegin(const SeparatorOffsets& cuts, int column) {
  return column == 0 ? std::size_t{0} : cuts[column - 1] + 1;
}

// The offsets of every separator, the last field ending with the line.
void WriteCountCuts(std::string_view line, SaveLineCuts& cuts) {
  WriteLaterSeparators(line, cuts.separator, cuts.bits, cuts.at);
  cuts.at[kColumnCount - 1] = line.size();
}

}  // namespace

bool SplitSaveLine(std::string_view line, SaveLineCuts& cuts, SaveLine& out) {
  // The tabs decide when they give 42 fields, whatever the fields hold; else the commas.
  cuts.separator = '\t';
  if (!FindSeparatorsKeepingBits(line, cuts.separator, cuts.at, cuts.bits, cuts.plainCounts)) {
    cuts.separator = ',';
    if (!FindSeparatorsKeepingBits(line, cuts.separator, cuts.at, cuts.bits, cuts.plainCounts)) return false;
  }
  const char* const data = line.data();
  const char* const lineEnd = data + line.size();
  const SeparatorOffsets& at = cuts.at;
  const auto text = [&](int column) {
    return std::string_view(data + FieldBegin(at, column), at[column] - FieldBegin(at, column));
  };
  out.dateText = text(kDateColumn);
  out.timeText = text(kTimeColumn);
  out.typeText = text(kTypeColumn);
  TableRow& values = out.values;
  values[kDateColumn] = 0;
  values[kTimeColumn] = 0;
  values[kTypeColumn] = 0;
  // The index of column 1 soon outgrows four digits; columns 4 to 7 are short plain numbers
  // in nearly every line: they are read as one to four digits first, and only when one is
  // not are they read again by the scanner. Column 4 is followed by at least 38 separators,
  // so the 4 bytes from its start can be loaded; columns 5 to 7 end at least 4 bytes into
  // the line.
  // The index: up to eight plain digits in one go (the line holds at least 41 more bytes).
  const std::size_t indexLength = at[kIndexColumn];
  const std::uint64_t indexDigits = byte_tricks::FieldFromStart8(data, indexLength);
  bool index = true;
  if (indexLength - 1 < 8 && byte_tricks::NonDigitMarks(indexDigits) == 0) {
    values[kIndexColumn] = static_cast<std::int64_t>(byte_tricks::EightDigits(indexDigits));
  } else {
    index = ReadNumber(data, 0, indexLength, lineEnd, values[kIndexColumn]);
  }
  const std::size_t statusBegin = FieldBegin(at, kStatusColumn);
  const std::size_t statusLength = at[kStatusColumn] - statusBegin;
  const std::uint32_t status = byte_tricks::FieldFromStart4(data + statusBegin, statusLength);
  values[kStatusColumn] = byte_tricks::FourDigits(status);
  std::uint32_t odd = byte_tricks::NonDigitMarks4(status) | static_cast<std::uint32_t>(statusLength - 1 >= 4);
  for (int column = kStatusColumn + 1; column < kTypeColumn; ++column) {
    const std::size_t begin = FieldBegin(at, column);
    const std::size_t end = at[column];
    const std::uint32_t digits = byte_tricks::FieldToEnd4(data + end, end - begin);
    values[column] = byte_tricks::FourDigits(digits);
    odd |= byte_tricks::NonDigitMarks4(digits) | static_cast<std::uint32_t>(end - begin - 1 >= 4);
  }
  if (odd == 0) return index;
  bool numeric = index;
  for (int column = kStatusColumn; column < kTypeColumn; ++column) {
    numeric &= ReadNumber(data, FieldBegin(at, column), at[column], lineEnd, values[column]);
  }
  return numeric;
}

bool ReadSaveCounts(std::string_view line, SaveLineCuts& cuts, SaveLine& out) {
  if (cuts.plainCounts && cuts.bits.kept) {
    const std::size_t begin = cuts.at[kFirstCountColumn - 1] + 1;
    if (ReadPairCounts(line.data(), line.size(), cuts.bits, cuts.separator, begin, out.values) ||
        ReadShortCountsFromBits(line.data(), line.size(), cuts.bits, begin, out.values)) {
      return true;
    }
  }
  WriteCountCuts(line, cuts);
  const char* const data = line.data();
  const char* const lineEnd = data + line.size();
  const SeparatorOffsets& at = cuts.at;
  if (cuts.plainCounts && ReadShortCounts(data, at, out.values)) {
    return true;
  }
  for (int column = kFirstCountColumn; column < kColumnCount; ++column) {
    if (!ReadNumber(data, FieldBegin(at, column), at[column], lineEnd, out.values[column])) return false;
  }
  return true;
}

bool SaveCountsNumeric(std::string_view line, SaveLineCuts& cuts) {
  if (cuts.plainCounts) return true;
  WriteCountCuts(line, cuts);
  const SeparatorOffsets& at = cuts.at;
  const char* const data = line.data();
  const char* const lineEnd = data + line.size();
  for (int column = kFirstCountColumn; column < kColumnCount; ++column) {
    if (!ReadWholeField(data + FieldBegin(at, column), data + at[column], lineEnd).numeric) return false;
  }
  return true;
}

bool ParseSaveLine(std::string_view line, SaveLine& out) {
  SaveLineCuts cuts;
  return SplitSaveLine(line, cuts, out) && ReadSaveCounts(line, cuts, out);
}
