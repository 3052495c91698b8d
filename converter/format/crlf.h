// The include file's fixed texts are written in the source with a single
// LF at each line end and reach the file as CR LF; the translation happens
// here, at compile time, so that no byte of the file is scanned for line
// ends at run time.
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

/// The line end of the platform's own text: what the messages of every run
/// but the plain one end their lines in, and the diff its own lines, so
/// that shell tools on either kind of system read them as their own.
#if defined(_WIN32)
inline constexpr std::string_view kPlatformLineEnd = "\r\n";
#else
inline constexpr std::string_view kPlatformLineEnd = "\n";
#endif

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_CRLF_H_
