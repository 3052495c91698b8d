#include "report/unified_diff.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>

namespace mkromcalls {

namespace {

using Lines = std::vector<std::string_view>;

// Myers' linear-space search ("An O(ND) difference algorithm and its
// variations", 1986, section 4b) for the lines two versions have in common
// on a shortest edit script: the middle of such a path is found from both
// ends at once, in memory linear in the lines, and the two halves are
// searched the same way. The lines are numbers here, equal lines the same.
class CommonLines {
 public:
  CommonLines(const std::vector<std::uint32_t>& a,
              const std::vector<std::uint32_t>& b)
      : a_(a),
        b_(b),
        in_a_(a.size(), false),
        in_b_(b.size(), false),
        // Left as they come: a search sets what it reads, and the pages of
        // a search never made are never touched.
        forward_(new Index[2 * (a.size() + b.size()) + 4]),
        backward_(new Index[2 * (a.size() + b.size()) + 4]) {
    find(0, a.size(), 0, b.size());
  }

  /// Whether each line of each version is on the common path.
  const std::vector<bool>& in_a() const { return in_a_; }
  const std::vector<bool>& in_b() const { return in_b_; }

 private:
  using Index = std::ptrdiff_t;

  void find(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
    for (;;) {
      while (x0 < x1 && y0 < y1 && a_[x0] == b_[y0]) {
        in_a_[x0++] = true;
        in_b_[y0++] = true;
      }
      while (x0 < x1 && y0 < y1 && a_[x1 - 1] == b_[y1 - 1]) {
        in_a_[--x1] = true;
        in_b_[--y1] = true;
      }
      if (x0 == x1 || y0 == y1) return;
      std::size_t x = 0;
      std::size_t y = 0;
      if (!middle(x0, x1, y0, y1, x, y)) return;  // nothing in common
      find(x0, x, y0, y);
      x0 = x;
      y0 = y;
    }
  }

  // A point (x, y) on a shortest path through the lines [x0, x1) and
  // [y0, y1), both not empty, where it is about as long before as after;
  // false when they have no line in common.
  bool middle(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1,
              std::size_t& x, std::size_t& y) {
    const auto n = static_cast<Index>(x1 - x0);
    const auto m = static_cast<Index>(y1 - y0);
    const Index most = (n + m + 1) / 2;
    const Index offset = most;
    // forward_[offset + k]: how far along the old version the path of d
    // edits from the start has come on diagonal k (x - y); backward_ the
    // same from the end, in coordinates that run back from it.
    std::fill(forward_.get(), forward_.get() + 2 * most + 2, -1);
    std::fill(backward_.get(), backward_.get() + 2 * most + 2, -1);
    forward_[static_cast<std::size_t>(offset + 1)] = 0;
    backward_[static_cast<std::size_t>(offset + 1)] = 0;
    const Index delta = n - m;
    // With an odd difference the paths meet on a forward step, otherwise
    // on a backward one.
    const bool front = delta % 2 != 0;
    Index k1_start = 0;
    Index k1_end = 0;
    Index k2_start = 0;
    Index k2_end = 0;
    const auto at = [](const std::unique_ptr<Index[]>& v,
                       Index place) -> Index& {
      return v[static_cast<std::size_t>(place)];
    };
    for (Index d = 0; d < most; ++d) {
      for (Index k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
        const Index k1_place = offset + k1;
        Index fx = k1 == -d || (k1 != d && at(forward_, k1_place - 1) <
                                               at(forward_, k1_place + 1))
                       ? at(forward_, k1_place + 1)
                       : at(forward_, k1_place - 1) + 1;
        Index fy = fx - k1;
        while (fx < n && fy < m &&
               a_[x0 + static_cast<std::size_t>(fx)] ==
                   b_[y0 + static_cast<std::size_t>(fy)]) {
          ++fx;
          ++fy;
        }
        at(forward_, k1_place) = fx;
        if (fx > n) {
          k1_end += 2;
        } else if (fy > m) {
          k1_start += 2;
        } else if (front) {
          const Index k2_place = offset + delta - k1;
          if (k2_place >= 0 && k2_place < 2 * most &&
              at(backward_, k2_place) != -1 &&
              fx >= n - at(backward_, k2_place)) {
            x = x0 + static_cast<std::size_t>(fx);
            y = y0 + static_cast<std::size_t>(fy);
            return true;
          }
        }
      }
      for (Index k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
        const Index k2_place = offset + k2;
        Index bx = k2 == -d || (k2 != d && at(backward_, k2_place - 1) <
                                               at(backward_, k2_place + 1))
                       ? at(backward_, k2_place + 1)
                       : at(backward_, k2_place - 1) + 1;
        Index by = bx - k2;
        while (bx < n && by < m &&
               a_[x1 - 1 - static_cast<std::size_t>(bx)] ==
                   b_[y1 - 1 - static_cast<std::size_t>(by)]) {
          ++bx;
          ++by;
        }
        at(backward_, k2_place) = bx;
        if (bx > n) {
          k2_end += 2;
        } else if (by > m) {
          k2_start += 2;
        } else if (!front) {
          const Index k1_place = offset + delta - k2;
          if (k1_place >= 0 && k1_place < 2 * most &&
              at(forward_, k1_place) != -1) {
            const Index fx = at(forward_, k1_place);
            const Index fy = offset + fx - k1_place;
            if (fx >= n - bx) {
              x = x0 + static_cast<std::size_t>(fx);
              y = y0 + static_cast<std::size_t>(fy);
              return true;
            }
          }
        }
      }
    }
    return false;
  }

  const std::vector<std::uint32_t>& a_;
  const std::vector<std::uint32_t>& b_;
  std::vector<bool> in_a_;
  std::vector<bool> in_b_;
  std::unique_ptr<Index[]> forward_;
  std::unique_ptr<Index[]> backward_;
};

// Gives each distinct line a number, from 0, and equal lines the same: a
// table of open addressing in one block of memory, not a node a line.
class LineNumbers {
 public:
  // For at most `most_lines` lines, of which the table stays at most two
  // thirds full.
  explicit LineNumbers(std::size_t most_lines)
      : slots_(std::bit_ceil(most_lines + most_lines / 2 + 1), 0) {
    lines_.reserve(most_lines);
  }

  std::uint32_t number_of(std::string_view line) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(line)&mask;;
         slot = (slot + 1) & mask) {
      if (slots_[slot] == 0) {
        lines_.push_back(line);
        slots_[slot] = static_cast<std::uint32_t>(lines_.size());
        return slots_[slot] - 1;
      }
      if (lines_[slots_[slot] - 1] == line) return slots_[slot] - 1;
    }
  }
  std::size_t count() const { return lines_.size(); }

 private:
  std::vector<std::uint32_t> slots_;     // 0 where empty, else number + 1
  std::vector<std::string_view> lines_;  // by number
};

// Appends to `kinds` a shortest edit script that makes the `m` lines at
// `b` of the `n` lines at `a`, as kinds of lines in order, ' ', '-' and
// '+', each run of changes with its lines gone before its lines new. A
// line that has no equal in the other version is on every script, so only
// the others are searched: most lines a new list changes are of that kind.
void append_shortest_script(const std::string_view* a, std::size_t n,
                            const std::string_view* b, std::size_t m,
                            std::vector<char>& kinds) {
  LineNumbers numbers(n + m);
  std::vector<std::uint32_t> a_numbers(n);
  std::vector<std::uint32_t> b_numbers(m);
  for (std::size_t line = 0; line < n; ++line) {
    a_numbers[line] = numbers.number_of(a[line]);
  }
  const std::size_t in_a_only = numbers.count();
  std::vector<bool> in_b(in_a_only, false);
  for (std::size_t line = 0; line < m; ++line) {
    b_numbers[line] = numbers.number_of(b[line]);
    if (b_numbers[line] < in_a_only) in_b[b_numbers[line]] = true;
  }
  // The lines of each version whose like the other has too.
  std::vector<std::uint32_t> a_kept;
  std::vector<std::uint32_t> a_places;
  a_kept.reserve(n);
  a_places.reserve(n);
  for (std::size_t line = 0; line < n; ++line) {
    if (in_b[a_numbers[line]]) {
      a_kept.push_back(a_numbers[line]);
      a_places.push_back(static_cast<std::uint32_t>(line));
    }
  }
  std::vector<std::uint32_t> b_kept;
  std::vector<std::uint32_t> b_places;
  b_kept.reserve(m);
  b_places.reserve(m);
  for (std::size_t line = 0; line < m; ++line) {
    if (b_numbers[line] < in_a_only) {
      b_kept.push_back(b_numbers[line]);
      b_places.push_back(static_cast<std::uint32_t>(line));
    }
  }
  std::vector<bool> a_common(n, false);
  std::vector<bool> b_common(m, false);
  {
    const CommonLines common(a_kept, b_kept);
    for (std::size_t line = 0; line < a_kept.size(); ++line) {
      if (common.in_a()[line]) a_common[a_places[line]] = true;
    }
    for (std::size_t line = 0; line < b_kept.size(); ++line) {
      if (common.in_b()[line]) b_common[b_places[line]] = true;
    }
  }
  // The common lines are in the same order in both, one for one.
  std::size_t x = 0;
  std::size_t y = 0;
  while (x < n || y < m) {
    if (x < n && !a_common[x]) {
      kinds.push_back('-');
      ++x;
    } else if (y < m && !b_common[y]) {
      kinds.push_back('+');
      ++y;
    } else {
      kinds.push_back(' ');
      ++x;
      ++y;
    }
  }
}

// The edit script as kinds of lines in order. The lines the two versions
// begin and end with alike are unchanged, and only the lines between are
// searched: most changes of a long file touch few of its lines.
std::vector<char> edit_script(const Lines& old_lines, const Lines& new_lines) {
  std::size_t same_start = 0;
  const std::size_t shorter = std::min(old_lines.size(), new_lines.size());
  while (same_start < shorter &&
         old_lines[same_start] == new_lines[same_start]) {
    ++same_start;
  }
  std::size_t same_end = 0;
  while (same_end < shorter - same_start &&
         old_lines[old_lines.size() - 1 - same_end] ==
             new_lines[new_lines.size() - 1 - same_end]) {
    ++same_end;
  }
  std::vector<char> kinds(same_start, ' ');
  kinds.reserve(old_lines.size() + new_lines.size());
  append_shortest_script(old_lines.data() + same_start,
                         old_lines.size() - same_start - same_end,
                         new_lines.data() + same_start,
                         new_lines.size() - same_start - same_end, kinds);
  kinds.insert(kinds.end(), same_end, ' ');
  return kinds;
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next =
        end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

namespace {

// The line of `text` that starts at `at`, with its LF; empty at the end.
std::string_view line_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  const std::size_t end = text.find('\n', at);
  return text.substr(at, end == std::string_view::npos ? std::string_view::npos
                                                       : end + 1 - at);
}

// Where the line of `text` that ends at `end` (just after its LF, or at the
// end of the text) starts: after the LF before it.
std::size_t start_of_line_before(std::string_view text, std::size_t end) {
  // Its last byte is at end - 1: the LF before it stands before that.
  if (end < 2) return 0;
  const std::size_t before = text.rfind('\n', end - 2);
  return before == std::string_view::npos ? 0 : before + 1;
}

}  // namespace

std::vector<DiffHunk> diff_texts(std::string_view old_text,
                                 std::string_view new_text,
                                 std::size_t context) {
  // Lines alike at the start.
  std::size_t old_at = 0;
  std::size_t new_at = 0;
  std::size_t lines_before = 0;
  for (;;) {
    const std::string_view line = line_at(old_text, old_at);
    if (line.empty() || line != line_at(new_text, new_at)) break;
    old_at += line.size();
    new_at += line.size();
    ++lines_before;
  }
  // The lines alike at the end are counted after these, never among them.
  const std::size_t old_alike_end = old_at;
  const std::size_t new_alike_end = new_at;
  // The last `context` of the lines alike at the start stay for context.
  const std::size_t before = std::min(lines_before, context);
  for (std::size_t line = 0; line < before; ++line) {
    old_at = start_of_line_before(old_text, old_at);
    new_at = start_of_line_before(new_text, new_at);
  }
  lines_before -= before;
  // Lines alike at the end, after the lines alike at the start.
  std::size_t old_end = old_text.size();
  std::size_t new_end = new_text.size();
  while (old_end > old_alike_end && new_end > new_alike_end) {
    const std::size_t old_start = start_of_line_before(old_text, old_end);
    const std::size_t new_start = start_of_line_before(new_text, new_end);
    if (old_start < old_alike_end || new_start < new_alike_end ||
        old_text.substr(old_start, old_end - old_start) !=
            new_text.substr(new_start, new_end - new_start)) {
      break;
    }
    old_end = old_start;
    new_end = new_start;
  }
  // And the first `context` of those, for context.
  for (std::size_t line = 0; line < context; ++line) {
    const std::string_view old_line = line_at(old_text, old_end);
    if (old_line.empty()) break;
    old_end += old_line.size();
    new_end += old_line.size();
  }
  std::vector<DiffHunk> hunks = diff_hunks(
      text_lines(old_text.substr(old_at, old_end - old_at)),
      text_lines(new_text.substr(new_at, new_end - new_at)), context);
  for (DiffHunk& hunk : hunks) {
    hunk.old_start += lines_before;
    hunk.new_start += lines_before;
  }
  return hunks;
}

std::vector<DiffHunk> diff_hunks(const std::vector<std::string_view>& old_lines,
                                 const std::vector<std::string_view>& new_lines,
                                 std::size_t context) {
  const std::vector<char> kinds = edit_script(old_lines, new_lines);
  std::vector<DiffHunk> hunks;
  // Where each step of the script stands in the two versions, as it is
  // walked; a hunk opens at the first change, takes the context before
  // it, and closes once more than twice the context stands unchanged.
  std::size_t old_at = 0;
  std::size_t new_at = 0;
  std::size_t step = 0;
  while (step < kinds.size()) {
    if (kinds[step] == ' ') {
      ++step;
      ++old_at;
      ++new_at;
      continue;
    }
    // The unchanged lines before the change: all of them before the first
    // change, and more than twice the context after a hunk.
    const std::size_t before = std::min(context, old_at);
    DiffHunk hunk;
    hunk.old_start = old_at - before;
    hunk.new_start = new_at - before;
    for (std::size_t line = 0; line < before; ++line) {
      hunk.lines.push_back({' ', old_lines[hunk.old_start + line]});
    }
    hunk.old_count = hunk.new_count = before;
    for (; step < kinds.size(); ++step) {
      const char kind = kinds[step];
      if (kind == ' ') {
        // Look ahead: the run of unchanged lines from here.
        std::size_t run = 0;
        while (step + run < kinds.size() && kinds[step + run] == ' ') ++run;
        const bool last = step + run == kinds.size();
        if (last || run > 2 * context) {
          const std::size_t after = std::min(run, context);
          for (std::size_t line = 0; line < after; ++line) {
            hunk.lines.push_back({' ', old_lines[old_at + line]});
          }
          hunk.old_count += after;
          hunk.new_count += after;
          step += run;
          old_at += run;
          new_at += run;
          break;
        }
        hunk.lines.push_back({' ', old_lines[old_at]});
        ++hunk.old_count;
        ++hunk.new_count;
        ++old_at;
        ++new_at;
      } else if (kind == '-') {
        hunk.lines.push_back({'-', old_lines[old_at]});
        ++hunk.old_count;
        ++old_at;
      } else {
        hunk.lines.push_back({'+', new_lines[new_at]});
        ++hunk.new_count;
        ++new_at;
      }
    }
    hunks.push_back(std::move(hunk));
  }
  return hunks;
}

namespace detail {

std::string_view hunk_range(std::size_t start, std::size_t count,
                            RangeText& room) {
  char* const end = room.data() + room.size();
  char* at =
      std::to_chars(room.data(), end, count == 0 ? start : start + 1).ptr;
  *at++ = ',';
  at = std::to_chars(at, end, count).ptr;
  return std::string_view(room.data(),
                          static_cast<std::size_t>(at - room.data()));
}

}  // namespace detail

std::string unified_diff(std::string_view old_name, std::string_view new_name,
                         const std::vector<DiffHunk>& hunks,
                         std::string_view line_end) {
  std::string text;
  write_unified_diff(
      old_name, new_name, hunks,
      [&text](std::string_view piece) { text += piece; }, line_end);
  return text;
}

}  // namespace mkromcalls
