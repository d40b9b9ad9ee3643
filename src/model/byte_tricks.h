#pragma once

// The byte and bit tricks of the parsing hot path, in one place: 16-byte masks of a byte
// value or of line ends, counting and finding set bits, and eight decimal digits at a time.
//
// The 16-byte tricks come in the forms of model/parse_forms.h, each an empty type with the
// same static functions: Portable, always compiled, and Sse2 where the build holds it. A
// per-line or per-buffer function is a template on the type and runs the active form's by
// WithTricks; the AVX-512 form's steps (model/avx512_tricks.h) use the Sse2 ones beside
// their own. All forms give the same results; the tests check each on tables of inputs.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/parse_forms.h"

#if defined(ZFS_SSE2_FORMS)
#include <emmintrin.h>
#endif

// Eight bytes are read into a word with the first byte as the lowest, and a mask bit i
// stands for byte i. A big-endian machine would need a byte swap after each load.
static_assert(std::endian::native == std::endian::little, "the byte tricks assume little-endian words");

namespace byte_tricks {

inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;      // all but the high bit of each byte
inline constexpr std::uint64_t kHigh = 0x8080808080808080ULL;      // the high bit of each byte
inline constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;  // times a byte: it in every byte

// The eight bytes at p as a word, first byte lowest. p needs no alignment.
inline std::uint64_t Load8(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, 8);
  return word;
}

// The set bits of a word (a population count). A library call would be slower than these
// few steps on the baseline x86-64 target, which has no population count instruction.
inline int CountBitsPortable(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * kEachByte) >> 56);  // the sum of the eight byte counts
}

inline int CountBits(std::uint64_t bits) {
#if defined(__POPCNT__) && !defined(ZFS_PORTABLE_ONLY)
  return std::popcount(bits);  // one instruction where the target has it
#else
  return CountBitsPortable(bits);
#endif
}

// Index of the lowest set bit; 64 when bits is 0.
inline int LowestBit(std::uint64_t bits) { return std::countr_zero(bits); }

// What the bytes from `from` to `size` of a line hold: how many are c, and whether they
// are plain digit fields cut at c, that is every byte a digit or c and no c right after
// another (the byte before from counts as the one before the first).
struct PlainFieldBytes {
  std::size_t separators;
  bool plain;
};

// The 16-byte tricks on 64-bit words, for any processor. For every function: the 16 bytes
// at p must be readable.
struct Portable {
  // The high bit set in each byte of word that is 0, and only there. Each byte's sum stays
  // below 256, so no carry reaches a neighbour and the result is exact for every byte (the
  // well-known "has zero byte" test, made exact).
  static std::uint64_t ZeroByteMarks(std::uint64_t word) { return ~(((word & kLow7) + kLow7) | word) & kHigh; }

  // Gathers the high bits of the eight bytes into the low eight bits (byte i to bit i), as
  // a vector unit's move-mask does. The multiplier puts a copy of byte i's bit at bit 56 + i;
  // all partial products fall on different bits, so nothing carries.
  static std::uint32_t GatherHighBits(std::uint64_t marks) {
    return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080ULL) >> 56);
  }

  // Bit i set when p[i] == c, for the 16 bytes at p.
  static std::uint32_t ByteMask16(const char* p, char c) {
    const std::uint64_t pattern = kEachByte * static_cast<unsigned char>(c);
    return GatherHighBits(ZeroByteMarks(Load8(p) ^ pattern)) | GatherHighBits(ZeroByteMarks(Load8(p + 8) ^ pattern))
                                                                   << 8;
  }

  // High bit set in each byte of word that is one of "0" to "9", and only there. The XOR
  // maps exactly the digits to 0 to 9; the sums stay within each byte, as above.
  static std::uint64_t DigitByteMarks(std::uint64_t word) {
    const std::uint64_t x = word ^ (kEachByte * '0');
    return ~(((x & kLow7) + 0x7676767676767676ULL) | x) & kHigh;
  }

  // Bit i set when p[i] is one of "0" to "9", for the 16 bytes at p.
  static std::uint32_t DigitMask16(const char* p) {
    return GatherHighBits(DigitByteMarks(Load8(p))) | GatherHighBits(DigitByteMarks(Load8(p + 8))) << 8;
  }

  // Bit i set when p[i] is CR or LF, for the 16 bytes at p.
  static std::uint32_t LineEndMask16(const char* p) {
    constexpr std::uint64_t kCr = kEachByte * '\r';
    constexpr std::uint64_t kLf = kEachByte * '\n';
    const std::uint64_t low = Load8(p);
    const std::uint64_t high = Load8(p + 8);
    return GatherHighBits(ZeroByteMarks(low ^ kCr) | ZeroByteMarks(low ^ kLf)) |
           GatherHighBits(ZeroByteMarks(high ^ kCr) | ZeroByteMarks(high ^ kLf)) << 8;
  }

  // How often c occurs in the pieces x 16 bytes at p.
  static std::size_t CountByteIn16s(const char* p, std::size_t pieces, char c) {
    std::size_t count = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      count += static_cast<std::size_t>(CountBitsPortable(ByteMask16(p + 16 * piece, c)));
    }
    return count;
  }

  // For the 16 bytes at p, each a digit or c, and the byte before them, a digit or c too:
  // byte i of out is the digit p[i] plus ten times the digit p[i - 1], where c counts as 0.
  // At the last digit of a field of one or two digits, that is the field's number.
  static void PairValues16(const char* p, char c, unsigned char* out) {
    const auto digit = [c](char byte) { return byte == c ? 0 : static_cast<unsigned char>(byte - '0'); };
    for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(digit(p[i]) + 10 * digit(p[i - 1]));
  }

  // What the bytes from `from` to `size` of a line hold (PlainFieldBytes). The byte before
  // from and the 16 bytes before size must be readable (the Sse2 form reads them).
  static PlainFieldBytes ScanPlainFields(const char* data, std::size_t from, std::size_t size, char c) {
    PlainFieldBytes found{0, true};
    for (std::size_t i = from; i < size; ++i) {
      if (data[i] == c) {
        ++found.separators;
        if (data[i - 1] == c) found.plain = false;
      } else if (static_cast<unsigned char>(data[i]) - unsigned{'0'} > 9) {
        found.plain = false;
      }
    }
    return found;
  }
};

#if defined(ZFS_SSE2_FORMS)
// The same in SSE2's 16-byte registers.
struct Sse2 {
  static std::uint32_t ByteMask16(const char* p, char c) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
  }

  static std::uint32_t LineEndMask16(const char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                      _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
  }

  // A digit less '0' is 0 to 9 as an unsigned byte: exactly the bytes the minimum leaves alone.
  static std::uint32_t DigitMask16(const char* p) {
    const __m128i block = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(9)), block)));
  }

  // Each byte lane counts its matches (a match compares as -1, subtracted), up to 255 of
  // them; the lanes are then summed. Fewer steps per byte than a mask and its bit count.
  static std::size_t CountByteIn16s(const char* p, std::size_t pieces, char c) {
    constexpr std::size_t kLaneLimit = 255;
    const __m128i pattern = _mm_set1_epi8(c);
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    while (pieces > 0) {
      const std::size_t run = pieces < kLaneLimit ? pieces : kLaneLimit;
      __m128i lanes = zero;
      for (std::size_t piece = 0; piece < run; ++piece, p += 16) {
        lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern));
      }
      const __m128i sums = _mm_sad_epu8(lanes, zero);  // the low and the high eight lanes' sums
      count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
      pieces -= run;
    }
    return count;
  }

  static void PairValues16(const char* p, char c, unsigned char* out) {
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i separator = _mm_set1_epi8(c);
    const auto digits = [&](const char* at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return _mm_andnot_si128(_mm_cmpeq_epi8(block, separator), _mm_sub_epi8(block, zero));
    };
    const __m128i ones = digits(p);
    const __m128i twos = _mm_add_epi8(digits(p - 1), digits(p - 1));  // each at most 18
    const __m128i eights = _mm_add_epi8(_mm_add_epi8(twos, twos), _mm_add_epi8(twos, twos));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(ones, _mm_add_epi8(eights, twos)));
  }

  // 16 bytes at a time: each byte lane counts its separators (up to 255) and keeps a mark of
  // any byte that is neither a digit nor c, or a c after a c; the last piece shorter than 16
  // bytes is read as the 16 bytes that end at size, through masks shifted past the bytes
  // before it. The 16 bytes before size must be readable.
  static PlainFieldBytes ScanPlainFields(const char* data, std::size_t from, std::size_t size, char c) {
    constexpr std::size_t kLaneLimit = 255;
    const __m128i separator = _mm_set1_epi8(c);
    const __m128i zeroDigit = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i none = _mm_setzero_si128();
    const auto bad = [&](__m128i here, __m128i before, __m128i isSeparator) {
      const __m128i digits = _mm_sub_epi8(here, zeroDigit);
      const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, nine), digits);
      const __m128i other = _mm_cmpeq_epi8(_mm_or_si128(isDigit, isSeparator), none);
      return _mm_or_si128(other, _mm_and_si128(isSeparator, _mm_cmpeq_epi8(before, separator)));
    };
    const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    PlainFieldBytes found{0, true};
    __m128i marks = none;
    std::size_t at = from;
    while (at + 16 <= size) {
      __m128i lanes = none;
      for (std::size_t run = 0; run < kLaneLimit && at + 16 <= size; ++run, at += 16) {
        const __m128i here = load(data + at);
        const __m128i isSeparator = _mm_cmpeq_epi8(here, separator);
        marks = _mm_or_si128(marks, bad(here, load(data + at - 1), isSeparator));
        lanes = _mm_sub_epi8(lanes, isSeparator);
      }
      const __m128i sums = _mm_sad_epu8(lanes, none);
      found.separators += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                          static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    if (at < size) {
      const char* const last = data + size - 16;
      const auto shift = static_cast<unsigned>(at - (size - 16));
      const __m128i here = load(last);
      const __m128i isSeparator = _mm_cmpeq_epi8(here, separator);
      const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(isSeparator)) >> shift;
      const auto badBytes = static_cast<std::uint32_t>(_mm_movemask_epi8(bad(here, load(last - 1), isSeparator))) >>
                            shift;
      found.separators += static_cast<std::size_t>(CountBits(separators));
      found.plain = badBytes == 0;
    }
    found.plain = found.plain && _mm_movemask_epi8(marks) == 0;
    return found;
  }
};
#endif

// Calls run with the 16-byte tricks of form, as a value of Portable or Sse2: the Sse2 ones
// for every form wider than portable (whatever processor has a wider form has SSE2).
template <typename Run>
inline decltype(auto) WithTricks(ParseForm form, Run&& run) {
#if defined(ZFS_SSE2_FORMS)
  if (form != ParseForm::kPortable) return run(Sse2{});
#else
  (void)form;
#endif
  return run(Portable{});
}

// Offset of the first CR or LF of the size bytes at data, or size when there is none.
std::size_t FindLineEnd(const char* data, std::size_t size);

// How often c occurs in the size bytes at data.
std::size_t CountByte(const char* data, std::size_t size, char c);

// Eight decimal digit values (0 to 9, one per byte, the first digit in the lowest byte) to
// their number, in three multiplications instead of eight: pairs, then fours, then eights
// (the technique of the simdjson and fast_float parsers). Bytes of value 0 in front count
// as leading zeros, so fewer digits can be placed in the high bytes.
inline std::uint64_t EightDigits(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);                                 // each byte pair's two digits in its low byte
  return (((digits & 0x000000FF000000FFULL) * 0x000F424000000064ULL) +  // 100, 1000000
          (((digits >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL)) >>  // 1, 10000
         32;
}

// Bytes already XORed with '0' (so digits read 0 to 9): the high bit set in the first
// byte that is not a digit. Bytes above it may be marked as well (the addition carries
// upward from a non-digit byte), so only the lowest mark is to be relied on.
inline std::uint64_t NonDigitMarks(std::uint64_t digits) { return ((digits + 0x7676767676767676ULL) | digits) & kHigh; }

// The same for four digits in a 32-bit word: two multiplications.
inline std::uint32_t FourDigits(std::uint32_t digits) {
  digits = digits * 10 + (digits >> 8);                 // the two pairs in bytes 0 and 2
  return ((digits & 0x00FF00FFu) * 0x00640001u) >> 16;  // 100 * first pair + second pair
}

// The same as NonDigitMarks for four bytes.
inline std::uint32_t NonDigitMarks4(std::uint32_t digits) { return ((digits + 0x76767676u) | digits) & 0x80808080u; }

// The four bytes at p as a word, first byte lowest.
inline std::uint32_t Load4(const char* p) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, 4);
  return word;
}

// A field of one to four bytes as FourDigits and NonDigitMarks4 take it: its bytes XORed
// with '0' in the high bytes of a word, the bytes below them cleared. A longer or empty
// field gives a meaningless word; its length is the caller's to judge.
inline unsigned TopShift(std::size_t length) { return static_cast<unsigned>(32 - 8 * length) & 31; }
inline constexpr std::uint32_t kZeroDigits4 = 0x30303030u;
// The field from begin, of length bytes: the four bytes from begin must be readable.
inline std::uint32_t FieldFromStart4(const char* begin, std::size_t length) {
  return (Load4(begin) ^ kZeroDigits4) << TopShift(length);
}
// The field that ends at end, of length bytes: the four bytes before end must be readable.
inline std::uint32_t FieldToEnd4(const char* end, std::size_t length) {
  return (Load4(end - 4) ^ kZeroDigits4) & (~0u << TopShift(length));
}

// A field read as one to four plain digits, the usual content of every numeric column of
// a recording. plain is false for anything else (empty, longer, a sign, a point, other
// bytes); value is then meaningless and the field is to be read by the full scanner.
struct ShortField {
  std::uint32_t value;
  bool plain;
};

// digits: the field's word from FieldFromStart4 or FieldToEnd4. No branch on the bytes, so
// a line of short numbers runs straight through.
inline ShortField ReadShortField(std::uint32_t digits, std::size_t length) {
  return {FourDigits(digits), NonDigitMarks4(digits) == 0 && length - 1 < 4};
}

// The field from begin, of one to eight bytes, as EightDigits and NonDigitMarks take it: its
// bytes XORed with '0' in the high bytes, the bytes below them cleared. The eight bytes from
// begin must be readable.
inline std::uint64_t FieldFromStart8(const char* begin, std::size_t length) {
  return (Load8(begin) ^ (kEachByte * '0')) << ((64 - 8 * length) & 63);
}

// Whether two texts hold the same bytes: those of 8 to 16 bytes, as date and time texts
// are, by two overlapping words each (which holds in either byte order) rather than a call.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 8 || a.size() > 16) return a == b;
  return Load8(a.data()) == Load8(b.data()) && Load8(a.data() + a.size() - 8) == Load8(b.data() + b.size() - 8);
}

// Whether c is one of "0" to "9".
inline bool IsDigit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} <= 9; }

}  // namespace byte_tricks
