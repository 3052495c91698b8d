// Fixed texts are written in the source with a single LF at each line end and
// reach every destination as CR LF; the translation happens here, at compile
// time, so that no byte of output is scanned for line ends at run time.
#ifndef MKROMCALLS_CRLF_H_
#define MKROMCALLS_CRLF_H_

#include <cstddef>
#include <string_view>

namespace mkromcalls {

/// A fixed text with every LF turned into CR LF; room for the worst case of a
/// text made only of LFs.
template <std::size_t N>
struct CrlfText {
  char bytes[2 * N] = {};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes, size}; }
};

/// Translates a string literal's LFs into CR LF; nothing else changes.
template <std::size_t N>
consteval CrlfText<N> crlf(const char (&text)[N]) {
  CrlfText<N> result;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (text[i] == '\n') result.bytes[result.size++] = '\r';
    result.bytes[result.size++] = text[i];
  }
  return result;
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_CRLF_H_
