// The words both formats of the reference page say, in one place: its
// title, the headings of its parts, the figures of the notes, and what an
// entry without notes shows.
#ifndef MKROMCALLS_PAGE_PAGE_TEXTS_H_
#define MKROMCALLS_PAGE_PAGE_TEXTS_H_

#include <string_view>

namespace mkromcalls::page::texts {

inline constexpr std::string_view kTitle = "ROM calls";
inline constexpr std::string_view kTopHeading = "At the top of romcalls.h";
inline constexpr std::string_view kEndHeading = "At the end of romcalls.h";
inline constexpr std::string_view kKeptHeading =
    "Notes kept for entries no longer in exec.inc";
inline constexpr std::string_view kOverviewHeading =
    "How far the notes have come";
inline constexpr std::string_view kContentsHeading = "Contents";

/// Between an entry's call number and its offset in the list.
inline constexpr std::string_view kBeforeOffset = " \xC2\xB7 offset ";
/// Before the call number a kept set's entry stood at.
inline constexpr std::string_view kWasAt = "was ";
inline constexpr std::string_view kNoNotes = "No notes yet.";
inline constexpr std::string_view kNoContents = "No entry has notes yet.";

/// The figures of the notes, as --stats counts them.
inline constexpr std::string_view kEntriesFigure = "Entries in exec.inc";
inline constexpr std::string_view kWithNotesFigure = "With notes";
inline constexpr std::string_view kWithoutNotesFigure = "Without notes";
inline constexpr std::string_view kKeptSetsFigure =
    "Sets kept for entries no longer in exec.inc";
inline constexpr std::string_view kGoneBlocksFigure =
    "Blocks with notes of entries no longer in exec.inc";

}  // namespace mkromcalls::page::texts

#endif  // MKROMCALLS_PAGE_PAGE_TEXTS_H_
