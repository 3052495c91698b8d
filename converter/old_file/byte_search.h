// Finding the next of two bytes in a run of bytes, sixteen bytes at a time
// where the processor compares them so, and telling two short runs of
// bytes equal a word at a time: how the reader of an older include file
// finds line ends and the end of a name, and matches the tool's texts.
#ifndef MKROMCALLS_OLD_FILE_BYTE_SEARCH_H_
#define MKROMCALLS_OLD_FILE_BYTE_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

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

/// True when the `size` bytes at `one` and at `other` are the same. Inline,
/// eight bytes at a time, the last eight overlapping those before them: for
/// the short texts of a block, a call to memcmp costs more than the
/// comparison.
inline bool same_bytes(const char* one, const char* other, std::size_t size) {
  const auto word = [](const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (size < sizeof(std::uint64_t)) {
    unsigned differ = 0;
    for (std::size_t at = 0; at < size; ++at) {
      differ |= static_cast<unsigned char>(one[at] ^ other[at]);
    }
    return differ == 0;
  }
  std::uint64_t differ = 0;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) < size; at += sizeof(std::uint64_t)) {
    differ |= word(one + at) ^ word(other + at);
  }
  const std::size_t last = size - sizeof(std::uint64_t);
  differ |= word(one + last) ^ word(other + last);
  return differ == 0;
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_BYTE_SEARCH_H_
