// Fixed texts are written in the source with a single LF at each line end and
// reach their destination as CR LF, or, for the few that belong to the
// platform, with its own line end; the translation happens here, at compile
// time, so that no byte of output is scanned for line ends at run time.
#ifndef MKROMCALLS_FORMAT_CRLF_H_
#define MKROMCALLS_FORMAT_CRLF_H_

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

/// The line end of the platform's own text: what `--help` and `--version`
/// print, so that shell tools on either kind of system read them as their
/// own. Every other text the tool writes ends its lines in CR LF.
#if defined(_WIN32)
inline constexpr std::string_view kPlatformLineEnd = "\r\n";
#else
inline constexpr std::string_view kPlatformLineEnd = "\n";
#endif

/// Translates a string literal's LFs into the platform's line end.
template <std::size_t N>
consteval CrlfText<N> platform_lines(const char (&text)[N]) {
  CrlfText<N> result;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (text[i] == '\n') {
      for (const char byte : kPlatformLineEnd)
        result.bytes[result.size++] = byte;
    } else {
      result.bytes[result.size++] = text[i];
    }
  }
  return result;
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_CRLF_H_
