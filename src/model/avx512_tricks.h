#pragma once

// The steps that the AVX-512 forms of the line parse share (model/parse_forms.h tells when
// they run): only for functions compiled with ZFS_AVX512_TARGET.

#include <cstddef>
#include <cstdint>

#include "model/parse_forms.h"

#if defined(ZFS_AVX512_FORMS)
#include <immintrin.h>

namespace byte_tricks::avx512 {

// Byte i holds i: compressed by a mask, the places of its set bits in order.
ZFS_AVX512_TARGET inline __m512i Places() {
  return _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                         39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                         15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// Bytes from to from + 7 of bytes, each widened to a 64-bit lane (from at most 56).
ZFS_AVX512_TARGET inline __m512i WidenEight(__m512i bytes, std::size_t from) {
  const __m512i index = _mm512_add_epi64(_mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0),
                                         _mm512_set1_epi64(static_cast<long long>(from)));
  return _mm512_maskz_permutexvar_epi8(0x0101010101010101ULL, index, bytes);
}

}  // namespace byte_tricks::avx512
#endif
