// The change from one version of a text file to another as a unified diff,
// as diff -u and git show it: hunks of changed lines with three lines of
// context, headed by `@@ -a,b +c,d @@`.
#ifndef MKROMCALLS_UNIFIED_DIFF_H_
#define MKROMCALLS_UNIFIED_DIFF_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// The lines of context a hunk shows around its changes.
inline constexpr std::size_t kDiffContextLines = 3;

/// The lines of `text`, each with its own line end (CR LF, LF or CR), the
/// last one perhaps without; views into `text`.
std::vector<std::string_view> text_lines(std::string_view text);

/// One line of a hunk: kept (' '), gone from the old version ('-') or new
/// in the new one ('+'), with its line end.
struct DiffLine {
  char kind = ' ';
  std::string_view text;
};

/// One hunk: the old version's lines from `old_start` (counted from 0),
/// `old_count` of them, become the new version's from `new_start`,
/// `new_count` of them; `lines` are those lines in order, context and
/// changes.
struct DiffHunk {
  std::size_t old_start = 0;
  std::size_t old_count = 0;
  std::size_t new_start = 0;
  std::size_t new_count = 0;
  std::vector<DiffLine> lines;
};

/// The hunks that make `new_lines` of `old_lines`, from a shortest edit
/// script; changes closer than twice the context share a hunk. None when
/// the two are the same. May throw std::bad_alloc.
std::vector<DiffHunk> diff_hunks(
    const std::vector<std::string_view>& old_lines,
    const std::vector<std::string_view>& new_lines);

/// The hunks that make `new_text` of `old_text`, the same as from their
/// `text_lines`; the lines both begin and end with alike are passed over
/// in place, so that only the lines around the changes are held apart.
std::vector<DiffHunk> diff_texts(std::string_view old_text,
                                 std::string_view new_text);

/// The unified diff of the hunks: `--- old_name`, `+++ new_name`, then each
/// hunk under its `@@ -a,b +c,d @@` header (the first line of each side
/// counted from 1, or the line before it where a side has none), every
/// line ending in CR LF; a line that had no line end is followed by
/// `\ No newline at end of file`. Empty when there are no hunks.
std::string unified_diff(std::string_view old_name, std::string_view new_name,
                         const std::vector<DiffHunk>& hunks);

}  // namespace mkromcalls

#endif  // MKROMCALLS_UNIFIED_DIFF_H_
