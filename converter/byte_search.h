// Finding the next of two bytes in a run of bytes, sixteen bytes at a time
// where the processor compares them so: how the reader of an older include
// file finds line ends and the end of a name.
#ifndef MKROMCALLS_BYTE_SEARCH_H_
#define MKROMCALLS_BYTE_SEARCH_H_

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mkromcalls {

/// The first byte in [at, end) that is kOne or kOther, or `end`.
template <char kOne, char kOther>
const char* find_either(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(kOne);
  const __m128i other = _mm_set1_epi8(kOther);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, one), _mm_cmpeq_epi8(bytes, other)));
    if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (at < end && *at != kOne && *at != kOther) ++at;
  return at;
}

/// The first LF or CR in [at, end), or `end`.
inline const char* find_line_end(const char* at, const char* end) {
  return find_either<'\n', '\r'>(at, end);
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_BYTE_SEARCH_H_
