#include "model/line_split.h"

#include <algorithm>

#include "model/avx512_tricks.h"
#include "model/byte_tricks.h"
#include "model/parse_forms.h"

namespace {

// The functions below that take Tricks run the 16-byte tricks of one form (byte_tricks::
// WithTricks picks it once per line).

// Separator bits of the up to 64 bytes of the line from base on. A last piece shorter than
// 16 bytes is read as the line's last 16 bytes, shifted: the line holds at least 16.
template <typename Tricks>
std::uint64_t BlockMask(const char* data, std::size_t size, std::size_t base, char separator) {
  std::uint64_t bits = 0;
  for (std::size_t piece = 0; piece < 64 && base + piece < size; piece += 16) {
    const std::size_t at = base + piece;
    const std::uint64_t found = at + 16 <= size ? Tricks::ByteMask16(data + at, separator)
                                                : Tricks::ByteMask16(data + size - 16, separator) >> (at + 16 - size);
    bits |= found << piece;
  }
  return bits;
}

// Separator and digit bits of the up to 64 bytes of the line from base on, as BlockMask.
template <typename Tricks>
void BlockMasks(const char* data, std::size_t size, std::size_t base, char separator, std::uint64_t& separators,
                std::uint64_t& digits) {
  separators = 0;
  digits = 0;
  for (std::size_t piece = 0; piece < 64 && base + piece < size; piece += 16) {
    const std::size_t at = base + piece;
    if (at + 16 <= size) {
      separators |= std::uint64_t{Tricks::ByteMask16(data + at, separator)} << piece;
      digits |= std::uint64_t{Tricks::DigitMask16(data + at)} << piece;
    } else {
      const unsigned shift = static_cast<unsigned>(at + 16 - size);
      separators |= std::uint64_t{Tricks::ByteMask16(data + size - 16, separator) >> shift} << piece;
      digits |= std::uint64_t{Tricks::DigitMask16(data + size - 16) >> shift} << piece;
    }
  }
}

// Writes the offsets of the set bits from out on. Eight per step, so the loop ends after a
// few steps instead of taking a hard-to-predict branch per separator; the entries of the
// last step past the final bit get scratch values. The top bit, set for the count only,
// spares the count its case of an empty word (where it would be 64).
void WriteOffsets(std::uint64_t bits, int count, std::size_t base, std::size_t* out) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  for (int written = 0; written < count; written += 8) {
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      out[written + k] = base + static_cast<std::size_t>(byte_tricks::LowestBit(bits | kTop));
      bits &= bits - 1;
    }
  }
}

constexpr std::size_t kBeforeCounts = 8;  // separators before column 9

// FindSeparators' short way, for readers of the first few offsets.
constexpr std::size_t kLeadBytes = 32;
constexpr std::size_t kFewWanted = 4;  // the index, date, time and status
static_assert(kLeadBytes <= kLineSeparators, "a line that can hold 41 separators holds the lead");

template <typename Tricks>
bool FindSeparatorsBy(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted) {
  const std::size_t size = line.size();
  if (size < kLineSeparators) return false;  // too short to hold 41 separators
  if (wanted <= kFewWanted) {
    // A reader of the leading fields wants offsets that lie in the first bytes of a line:
    // their bits are found there, and the rest of the line is only counted, which takes
    // fewer steps per byte than finding bits. The line holds at least kLeadBytes.
    const char* const data = line.data();
    const std::uint32_t lead = Tricks::ByteMask16(data, separator) | Tricks::ByteMask16(data + 16, separator) << 16;
    const int found = byte_tricks::CountBits(lead);
    if (static_cast<std::size_t>(found) >= wanted) {
      WriteOffsets(lead, static_cast<int>(wanted), 0, at.data());
      const std::size_t rest = size - kLeadBytes;
      const std::size_t whole = rest / 16 * 16;
      std::size_t count = static_cast<std::size_t>(found) +
                          Tricks::CountByteIn16s(data + kLeadBytes, whole / 16, separator);
      if (whole < rest) {
        // The last piece shorter than 16 bytes, read as the line's last 16 bytes, shifted.
        const auto shift = static_cast<unsigned>(16 - (rest - whole));
        count += static_cast<std::size_t>(
            byte_tricks::CountBits(Tricks::ByteMask16(data + size - 16, separator) >> shift));
      }
      return count == kLineSeparators;
    }
  }
  std::size_t count = 0;
  for (std::size_t base = 0; base < size; base += 64) {
    const std::uint64_t bits = BlockMask<Tricks>(line.data(), size, base, separator);
    const int found = byte_tricks::CountBits(bits);
    if (count + static_cast<std::size_t>(found) > kLineSeparators) return false;
    if (count < wanted) WriteOffsets(bits, std::min(found, static_cast<int>(wanted - count)), base, at.data() + count);
    count += static_cast<std::size_t>(found);
  }
  return count == kLineSeparators;
}

// The separator and digit bits of a block of up to 64 bytes, 16 bytes at a time.
template <typename Tricks>
struct NarrowMasks {
  static void Block(const char* data, std::size_t size, std::size_t base, char separator, std::uint64_t& separators,
                    std::uint64_t& digits) {
    BlockMasks<Tricks>(data, size, base, separator, separators, digits);
  }
  static void Offsets(std::uint64_t bits, int count, std::size_t base, std::size_t* out) {
    WriteOffsets(bits, count, base, out);
  }
  // Where in the block the eighth separator of the line lies, the need-th of the block's,
  // once its offset was written.
  static std::size_t EighthSeparator(const SeparatorOffsets& at, std::uint64_t, std::size_t, std::size_t base) {
    return at[kBeforeCounts - 1] - base;
  }
};

// FindSeparatorsAndPlainCounts, keeping the separator bits of each block in kept when given;
// the bits of each block come from Masks.
template <typename Masks>
inline bool SplitAndJudge(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted,
                          bool& plainCounts, SeparatorBits* kept) {
  const std::size_t size = line.size();
  if (size < kLineSeparators) return false;
  const char* const data = line.data();
  std::size_t count = 0;
  bool plain = true;
  std::uint64_t afterSeparator = 0;  // 1 when the byte before the block is a separator
  for (std::size_t base = 0; base < size; base += 64) {
    std::uint64_t separators = 0;
    std::uint64_t digits = 0;
    Masks::Block(data, size, base, separator, separators, digits);
    if (kept != nullptr && base / 64 < SeparatorBits::kBlocks) kept->words[base / 64] = separators;
    const int found = byte_tricks::CountBits(separators);
    if (count + static_cast<std::size_t>(found) > kLineSeparators) return false;
    if (count < wanted)
      Masks::Offsets(separators, std::min(found, static_cast<int>(wanted - count)), base, at.data() + count);
    // The bytes of the block that lie after the eighth separator.
    const std::size_t left = size - base;
    const std::uint64_t inBlock = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    std::uint64_t counts = 0;
    if (count >= kBeforeCounts) {
      counts = inBlock;
    } else if (count + static_cast<std::size_t>(found) >= kBeforeCounts) {
      const std::size_t start = Masks::EighthSeparator(at, separators, kBeforeCounts - count, base) + 1;
      counts = start >= 64 ? 0 : inBlock & (~std::uint64_t{0} << start);
    }
    const bool otherByte = (~(separators | digits) & counts) != 0;
    const bool emptyField = (separators & counts & ((separators << 1) | afterSeparator)) != 0;
    plain &= !otherByte & !emptyField;
    afterSeparator = separators >> 63;
    count += static_cast<std::size_t>(found);
  }
  plainCounts = plain && data[size - 1] != separator;  // a separator at the end leaves the last field empty
  if (kept != nullptr) kept->kept = size <= SeparatorBits::kBlocks * 64;
  return count == kLineSeparators;
}

#if defined(ZFS_AVX512_FORMS)
// The whole block in one step: a 64-byte load that leaves out the bytes past the line's end,
// and two compares that give their masks directly.
struct Avx512Masks {
  ZFS_AVX512_TARGET static void Block(const char* data, std::size_t size, std::size_t base, char separator,
                                      std::uint64_t& separators, std::uint64_t& digits) {
    const std::size_t left = size - base;
    const __mmask64 inBlock = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
    const __m512i block = _mm512_maskz_loadu_epi8(inBlock, data + base);
    separators = _mm512_mask_cmpeq_epi8_mask(inBlock, block, _mm512_set1_epi8(separator));
    digits = _mm512_mask_cmple_epu8_mask(inBlock, _mm512_sub_epi8(block, _mm512_set1_epi8('0')), _mm512_set1_epi8(9));
  }
  // WriteOffsets by the byte compress: the places of the set bits in order, then eight at a
  // time each widened to an offset (the entries past the last bit get scratch values, as there).
  ZFS_AVX512_TARGET static void Offsets(std::uint64_t bits, int count, std::size_t base, std::size_t* out) {
    const __m512i places = _mm512_maskz_compress_epi8(bits, byte_tricks::avx512::Places());
    const __m512i start = _mm512_set1_epi64(static_cast<long long>(base));
    for (int written = 0; written < count; written += 8) {
      const __m512i offsets = byte_tricks::avx512::WidenEight(places, static_cast<std::size_t>(written));
      _mm512_storeu_si512(out + written, _mm512_add_epi64(offsets, start));
    }
  }
  // From the bits rather than the offset just written: the offsets go out in one wide store,
  // which a narrow load of one of them would wait for.
  ZFS_AVX512_TARGET static std::size_t EighthSeparator(const SeparatorOffsets&, std::uint64_t separators,
                                                       std::size_t need, std::size_t) {
    return static_cast<std::size_t>(_tzcnt_u64(_pdep_u64(std::uint64_t{1} << (need - 1), separators)));
  }
};

ZFS_AVX512_TARGET __attribute__((flatten)) bool SplitAndJudgeAvx512(std::string_view line, char separator,
                                                                    SeparatorOffsets& at, std::size_t wanted,
                                                                    bool& plainCounts, SeparatorBits* kept) {
  return SplitAndJudge<Avx512Masks>(line, separator, at, wanted, plainCounts, kept);
}
#endif

template <typename Tricks>
bool FindSeparatorsAndPlainCountsBy(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted,
                                    bool& plainCounts) {
  const std::size_t size = line.size();
  if (wanted <= kBeforeCounts && size >= kLineSeparators) {
    // The first eight separators nearly always lie in the first 64 bytes: their bits are
    // found there, and the count columns after them are only counted and judged, which
    // takes fewer steps per byte than finding bits.
    const char* const data = line.data();
    const std::uint64_t lead = BlockMask<Tricks>(data, size, 0, separator);
    if (byte_tricks::CountBits(lead) >= static_cast<int>(kBeforeCounts)) {
      WriteOffsets(lead, static_cast<int>(kBeforeCounts), 0, at.data());
      const byte_tricks::PlainFieldBytes counts = Tricks::ScanPlainFields(data, at[kBeforeCounts - 1] + 1, size,
                                                                          separator);
      plainCounts = counts.plain && data[size - 1] != separator;
      return kBeforeCounts + counts.separators == kLineSeparators;
    }
  }
  return SplitAndJudge<NarrowMasks<Tricks>>(line, separator, at, wanted, plainCounts, nullptr);
}

}  // namespace

bool FindSeparators(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted) {
  return byte_tricks::WithTricks(
      ActiveForm(), [&](auto tricks) { return FindSeparatorsBy<decltype(tricks)>(line, separator, at, wanted); });
}

bool FindSeparatorsAndPlainCounts(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted,
                                  bool& plainCounts) {
  const ParseForm form = ActiveForm();
#if defined(ZFS_AVX512_FORMS)
  // 64 bytes a step find the bits as fast as the narrower forms only count.
  if (form == ParseForm::kAvx512) return SplitAndJudgeAvx512(line, separator, at, wanted, plainCounts, nullptr);
#endif
  return byte_tricks::WithTricks(form, [&](auto tricks) {
    return FindSeparatorsAndPlainCountsBy<decltype(tricks)>(line, separator, at, wanted, plainCounts);
  });
}

bool FindSeparatorsKeepingBits(std::string_view line, char separator, SeparatorOffsets& at, SeparatorBits& bits,
                               bool& plainCounts) {
  const ParseForm form = ActiveForm();
#if defined(ZFS_AVX512_FORMS)
  if (form == ParseForm::kAvx512) return SplitAndJudgeAvx512(line, separator, at, kBeforeCounts, plainCounts, &bits);
#endif
  return byte_tricks::WithTricks(form, [&](auto tricks) {
    return SplitAndJudge<NarrowMasks<decltype(tricks)>>(line, separator, at, kBeforeCounts, plainCounts, &bits);
  });
}

void WriteLaterSeparators(std::string_view line, char separator, const SeparatorBits& bits, SeparatorOffsets& at) {
  if (!bits.kept) {
    FindSeparators(line, separator, at);
    return;
  }
  std::size_t count = 0;
  for (std::size_t base = 0; base < line.size(); base += 64) {
    const std::uint64_t word = bits.words[base / 64];
    const int found = byte_tricks::CountBits(word);
    WriteOffsets(word, found, base, at.data() + count);
    count += static_cast<std::size_t>(found);
  }
}

namespace {

template <typename Tricks>
bool PlainDigitFieldsFromBy(std::string_view line, std::size_t from, char separator) {
  const std::size_t size = line.size();
  if (from >= size || size < 16) return false;
  const char* const data = line.data();
  std::uint32_t afterSeparator = 1;  // a separator at from would end an empty field
  for (std::size_t at = from; at < size; at += 16) {
    // A last piece shorter than 16 bytes is read as the line's last 16 bytes, shifted.
    const std::size_t count = std::min<std::size_t>(16, size - at);
    const char* const piece = at + 16 <= size ? data + at : data + size - 16;
    const unsigned shift = static_cast<unsigned>(16 - count);
    const std::uint32_t separators = Tricks::ByteMask16(piece, separator) >> shift;
    const std::uint32_t digits = Tricks::DigitMask16(piece) >> shift;
    const std::uint32_t inPiece = (std::uint32_t{1} << count) - 1;
    if ((~(separators | digits) & inPiece) != 0) return false;                   // some other byte
    if ((separators & ((separators << 1) | afterSeparator)) != 0) return false;  // an empty field
    afterSeparator = (separators >> (count - 1)) & 1;
  }
  return afterSeparator == 0;  // a separator at the end would leave the last field empty
}

}  // namespace

bool PlainDigitFieldsFrom(std::string_view line, std::size_t from, char separator) {
  return byte_tricks::WithTricks(
      ActiveForm(), [&](auto tricks) { return PlainDigitFieldsFromBy<decltype(tricks)>(line, from, separator); });
}
