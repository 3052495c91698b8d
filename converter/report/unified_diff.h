// The change from one version of a text file to another as a unified diff,
// as diff -u and git show it, and as patch and git apply take it: hunks of
// changed lines with their context, headed by `@@ -a,b +c,d @@`, found by
// the shortest edit script in memory linear in the lines.
#ifndef MKROMCALLS_REPORT_UNIFIED_DIFF_H_
#define MKROMCALLS_REPORT_UNIFIED_DIFF_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/crlf.h"
#include "messages/messages.h"

namespace mkromcalls {

/// The lines of context a hunk shows around its changes, unless asked for
/// another number (diff -U N).
inline constexpr std::size_t kDiffContextLines = 3;

/// The lines of `text` as diff and patch cut them, each up to and with its
/// LF (a CR before it, or anywhere else, is the line's own), the last one
/// perhaps without; views into `text`.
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
/// script, with `context` lines of context; changes with no more than
/// twice that between them share a hunk, as diff -U joins them. None when
/// the two are the same. Memory grows with the lines, not with their
/// product. May throw std::bad_alloc.
std::vector<DiffHunk> diff_hunks(const std::vector<std::string_view>& old_lines,
                                 const std::vector<std::string_view>& new_lines,
                                 std::size_t context = kDiffContextLines);

/// The hunks that make `new_text` of `old_text`, the same as from their
/// `text_lines`; the lines both begin and end with alike are passed over
/// in place, so that only the lines around the changes are held apart.
/// May throw std::bad_alloc.
std::vector<DiffHunk> diff_texts(std::string_view old_text,
                                 std::string_view new_text,
                                 std::size_t context = kDiffContextLines);

/// Hands the unified diff of the hunks to `write`, a piece at a time:
/// `--- old_name`, `+++ new_name`, then each hunk under its
/// `@@ -a,b +c,d @@` header (the first line of each side counted from 1, or
/// the line before it where a side has none). These lines of the diff's own
/// end as the platform's text does; each line of the files keeps its own
/// line end, and one that had none is followed by an LF and
/// `\ No newline at end of file`. Nothing when there are no hunks. Never
/// allocates, so that a diff once made is shown whole.
/// `line_end`: what those lines end in, where not the platform's.
template <typename Write>
void write_unified_diff(std::string_view old_name, std::string_view new_name,
                        const std::vector<DiffHunk>& hunks, Write write,
                        std::string_view line_end = kPlatformLineEnd);

/// The same, whole, as a string. May throw std::bad_alloc.
std::string unified_diff(std::string_view old_name, std::string_view new_name,
                         const std::vector<DiffHunk>& hunks,
                         std::string_view line_end = kPlatformLineEnd);

namespace detail {
/// Room for a hunk header's range: two counts and a comma.
using RangeText = std::array<char, 2 * 20 + 1>;
/// A side's range in a hunk header, `a,b`, in `room`; a side without lines
/// is shown at the line before where they would be.
std::string_view hunk_range(std::size_t start, std::size_t count,
                            RangeText& room);
}  // namespace detail

template <typename Write>
void write_unified_diff(std::string_view old_name, std::string_view new_name,
                        const std::vector<DiffHunk>& hunks, Write write,
                        std::string_view line_end) {
  for (std::size_t at = 0; at < hunks.size(); ++at) {
    const DiffHunk& hunk = hunks[at];
    if (at == 0) {
      write("--- ");
      write(old_name);
      write(line_end);
      write("+++ ");
      write(new_name);
      write(line_end);
    }
    detail::RangeText old_range;
    detail::RangeText new_range;
    write("@@ -");
    write(detail::hunk_range(hunk.old_start, hunk.old_count, old_range));
    write(" +");
    write(detail::hunk_range(hunk.new_start, hunk.new_count, new_range));
    write(" @@");
    write(line_end);
    for (const DiffLine& line : hunk.lines) {
      write(std::string_view(&line.kind, 1));
      write(line.text);
      if (line.text.empty() || line.text.back() != '\n') {
        // The LF that patch takes off again, on every platform: a CR
        // before it would stay on the line.
        write("\n");
        write(messages::kNoLineEndMark);
        write(line_end);
      }
    }
  }
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_REPORT_UNIFIED_DIFF_H_
