/*
 * Builds the messages that carry a name or a count, each returned as a new string. Their fixed
 * parts are constants whose line ends `crlf` settles beforehand, and the functions only join these
 * with what the caller passes.
 */
#include "messages.h"

namespace mkromcalls::messages {

namespace {

// A message with a name in it: its start, the name, its end.
template <typename Start, typename End>
std::string naming(const Start& start, std::string_view name, const End& end) {
  // `name` goes in byte for byte, so any line ends in it must have been converted before the call.
  std::string message(start.view());
  message += name;
  message += end.view();
  return message;
}

// Only exactly 1 takes the singular; zero gives "0 entries".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

constexpr auto kCannotCreateStart =
    crlf("\nERROR : Could not create the new romcalls.h in ");
constexpr auto kCannotCreateEnd = crlf(".\n\n");
constexpr auto kCopyLeftStart = crlf("\nERROR : ");
constexpr auto kCopyLeftEnd = crlf(
    " holds a complete new romcalls.h from a run that did not finish "
    "writing romcalls.h. Compare the two, keep what is right, and remove the "
    "copy.\n\n");
constexpr auto kInPlaceFailedStart = crlf(
    "\nERROR : Could not write romcalls.h; its complete new version is in ");
constexpr auto kInPlaceFailedEnd = crlf(".\n\n");
// This part holds no line end, so it needs no `crlf`.
constexpr std::string_view kKeptStart = "Kept the notes of ";
constexpr auto kKeptEnd = crlf(
    " of notes of entries no longer in exec.inc at the end of romcalls.h.\n\n");
constexpr auto kUnknownOptionStart = crlf("\nERROR : Unknown option ");
constexpr auto kUnknownOptionEnd =
    crlf(". Run mkromcalls --help for the options.\n\n");

}  // namespace

std::string cannot_create_in(std::string_view folder) {
  return naming(kCannotCreateStart, folder, kCannotCreateEnd);
}

std::string copy_left(std::string_view copy) {
  return naming(kCopyLeftStart, copy, kCopyLeftEnd);
}

std::string in_place_failed(std::string_view copy) {
  return naming(kInPlaceFailedStart, copy, kInPlaceFailedEnd);
}

std::string kept_summary(std::size_t in_entries, std::size_t at_end) {
  // For 1 and 0 the text starts "Kept the notes of 1 entry; 0 sets of notes".
  return std::string(kKeptStart) + plural(in_entries, "entry", "entries") +
         "; " + plural(at_end, "set", "sets") + std::string(kKeptEnd.view());
}

std::string unknown_option(std::string_view option) {
  // An option is echoed as given, but for its line ends: a LF, a CR or
  // both together end a line as everywhere else in the tool's output.
  std::string echoed;
  for (std::size_t at = 0; at < option.size(); ++at) {
    const char byte = option[at];
    if (byte != '\r' && byte != '\n') {
      echoed += byte;
      continue;
    }
    echoed += "\r\n";
    // Skips the LF of a CR LF pair, so "a\r\nb" gets one line end while "\n\r" gets two. The bound
    // is tested first, as a CR may be the last byte.
    if (byte == '\r' && at + 1 < option.size() && option[at + 1] == '\n') ++at;
  }
  return naming(kUnknownOptionStart, echoed, kUnknownOptionEnd);
}

}  // namespace mkromcalls::messages
