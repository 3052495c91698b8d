#include "unified_diff.h"

#include <algorithm>

#include "byte_search.h"

namespace mkromcalls {

namespace {

// A line's text without its line end.
std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool has_line_end(std::string_view line) {
  return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

using Lines = std::vector<std::string_view>;

// The most changes the edit script of the lines between the common start
// and end is searched for; its trace holds about the square of that many
// places. Past it, those lines are shown as all gone and all new: a true
// diff, if not the shortest.
constexpr std::ptrdiff_t kMostEdits = 1024;

// Appends to `kinds` the shortest edit script that makes `b` of `a`
// (Myers, "An O(ND) difference algorithm and its variations", 1986): the
// furthest point reached on each diagonal is searched for one edit more
// at a time, and the path is then read back from the end. False, having
// appended nothing, when it takes more than kMostEdits.
bool append_shortest_script(const std::string_view* a, std::ptrdiff_t n,
                            const std::string_view* b, std::ptrdiff_t m,
                            std::vector<char>& kinds) {
  const std::ptrdiff_t most = std::min(n + m, kMostEdits);
  // furthest[most + k]: how far along `a` diagonal k (x - y) has come.
  std::vector<std::ptrdiff_t> furthest(static_cast<std::size_t>(2 * most + 3),
                                       0);
  const auto at = [&furthest, most](std::ptrdiff_t k) -> std::ptrdiff_t& {
    return furthest[static_cast<std::size_t>(most + 1 + k)];
  };
  // trace[d]: the diagonals -d..d as they stood after d edits.
  std::vector<std::vector<std::ptrdiff_t>> trace;
  std::ptrdiff_t edits = -1;
  for (std::ptrdiff_t d = 0; d <= most && edits < 0; ++d) {
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = k == -d || (k != d && at(k - 1) < at(k + 1))
                             ? at(k + 1)
                             : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) edits = d;
    }
    trace.emplace_back(furthest.begin() + (most + 1 - d),
                       furthest.begin() + (most + 2 + d));
  }
  if (edits < 0) return false;
  // Back from the end: each edit, and the unchanged lines after it.
  std::vector<char> backwards;
  std::ptrdiff_t x = n;
  std::ptrdiff_t y = m;
  for (std::ptrdiff_t d = edits; d > 0; --d) {
    const std::vector<std::ptrdiff_t>& before =
        trace[static_cast<std::size_t>(d - 1)];
    const auto was = [&before, d](std::ptrdiff_t k) {
      return before[static_cast<std::size_t>(k + d - 1)];
    };
    const std::ptrdiff_t k = x - y;
    const bool down = k == -d || (k != d && was(k - 1) < was(k + 1));
    const std::ptrdiff_t from_k = down ? k + 1 : k - 1;
    const std::ptrdiff_t from_x = was(from_k);
    const std::ptrdiff_t from_y = from_x - from_k;
    const std::ptrdiff_t start_x = down ? from_x : from_x + 1;
    while (x > start_x) {
      backwards.push_back(' ');
      --x;
      --y;
    }
    backwards.push_back(down ? '+' : '-');
    x = from_x;
    y = from_y;
  }
  while (x > 0) {
    backwards.push_back(' ');
    --x;
  }
  kinds.insert(kinds.end(), backwards.rbegin(), backwards.rend());
  return true;
}

// The edit script as kinds of lines in order: ' ', '-' and '+', each run
// of changes with its lines gone before its lines new, as diff shows them.
// The lines the two versions begin and end with alike are unchanged, and
// only the lines between are searched: most changes of a long file touch
// few of its lines.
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
  const auto old_between =
      static_cast<std::ptrdiff_t>(old_lines.size() - same_start - same_end);
  const auto new_between =
      static_cast<std::ptrdiff_t>(new_lines.size() - same_start - same_end);

  std::vector<char> kinds(same_start, ' ');
  kinds.reserve(old_lines.size() + new_lines.size());
  if (!append_shortest_script(old_lines.data() + same_start, old_between,
                              new_lines.data() + same_start, new_between,
                              kinds)) {
    kinds.insert(kinds.end(), static_cast<std::size_t>(old_between), '-');
    kinds.insert(kinds.end(), static_cast<std::size_t>(new_between), '+');
  }
  kinds.insert(kinds.end(), same_end, ' ');
  for (auto run = kinds.begin(); run != kinds.end();) {
    if (*run == ' ') {
      ++run;
      continue;
    }
    const auto end = std::find(run, kinds.end(), ' ');
    std::stable_partition(run, end, [](char kind) { return kind == '-'; });
    run = end;
  }
  return kinds;
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const char* stop = find_line_end(at, end);
    if (stop == end) {
      lines.emplace_back(at, static_cast<std::size_t>(end - at));
      break;
    }
    if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
    lines.emplace_back(at, static_cast<std::size_t>(stop + 1 - at));
    at = stop + 1;
  }
  return lines;
}

namespace {

// The line of `text` that starts at `at`, with its line end; empty at the
// end.
std::string_view line_at(std::string_view text, std::size_t at) {
  const char* const start = text.data() + at;
  const char* const end = text.data() + text.size();
  if (start == end) return {};
  const char* stop = find_line_end(start, end);
  if (stop != end) {
    stop += *stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1;
  }
  return {start, static_cast<std::size_t>(stop - start)};
}

// Where the line of `text` that ends at `end` (just after its line end)
// starts: after the line end before it. A line holds no CR or LF but its
// line end, so that is the CR or LF nearest before its text.
std::size_t start_of_line_before(std::string_view text, std::size_t end) {
  std::size_t text_end = end;
  if (text_end > 0 && text[text_end - 1] == '\n') {
    --text_end;
    if (text_end > 0 && text[text_end - 1] == '\r') --text_end;
  } else if (text_end > 0 && text[text_end - 1] == '\r') {
    --text_end;
  }
  while (text_end > 0 && text[text_end - 1] != '\n' &&
         text[text_end - 1] != '\r') {
    --text_end;
  }
  return text_end;
}

}  // namespace

std::vector<DiffHunk> diff_texts(std::string_view old_text,
                                 std::string_view new_text) {
  // Lines alike at the start, and the last kDiffContextLines of them kept
  // for context.
  std::size_t old_at = 0;
  std::size_t new_at = 0;
  std::size_t lines_before = 0;
  std::size_t context_starts[kDiffContextLines + 1][2] = {};
  for (;;) {
    const std::string_view line = line_at(old_text, old_at);
    if (line.empty() || line != line_at(new_text, new_at)) break;
    context_starts[lines_before % (kDiffContextLines + 1)][0] = old_at;
    context_starts[lines_before % (kDiffContextLines + 1)][1] = new_at;
    old_at += line.size();
    new_at += line.size();
    ++lines_before;
  }
  // The lines alike at the end are counted after these, never among them.
  const std::size_t old_alike_end = old_at;
  const std::size_t new_alike_end = new_at;
  const std::size_t context = std::min(lines_before, kDiffContextLines);
  if (context > 0) {
    const std::size_t first =
        (lines_before - context) % (kDiffContextLines + 1);
    old_at = context_starts[first][0];
    new_at = context_starts[first][1];
  }
  lines_before -= context;
  // Lines alike at the end, after the lines alike at the start, and as
  // many of them kept for context.
  std::size_t old_end = old_text.size();
  std::size_t new_end = new_text.size();
  std::size_t lines_after = 0;
  std::size_t context_ends[kDiffContextLines + 1][2] = {};
  while (old_end > old_alike_end && new_end > new_alike_end) {
    const std::size_t old_start = start_of_line_before(old_text, old_end);
    const std::size_t new_start = start_of_line_before(new_text, new_end);
    if (old_start < old_alike_end || new_start < new_alike_end ||
        old_text.substr(old_start, old_end - old_start) !=
            new_text.substr(new_start, new_end - new_start)) {
      break;
    }
    context_ends[lines_after % (kDiffContextLines + 1)][0] = old_end;
    context_ends[lines_after % (kDiffContextLines + 1)][1] = new_end;
    old_end = old_start;
    new_end = new_start;
    ++lines_after;
  }
  const std::size_t after = std::min(lines_after, kDiffContextLines);
  if (after > 0) {
    const std::size_t last = (lines_after - after) % (kDiffContextLines + 1);
    old_end = context_ends[last][0];
    new_end = context_ends[last][1];
  }
  std::vector<DiffHunk> hunks =
      diff_hunks(text_lines(old_text.substr(old_at, old_end - old_at)),
                 text_lines(new_text.substr(new_at, new_end - new_at)));
  for (DiffHunk& hunk : hunks) {
    hunk.old_start += lines_before;
    hunk.new_start += lines_before;
  }
  return hunks;
}

std::vector<DiffHunk> diff_hunks(
    const std::vector<std::string_view>& old_lines,
    const std::vector<std::string_view>& new_lines) {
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
    const std::size_t before = std::min(kDiffContextLines, old_at);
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
        if (last || run > 2 * kDiffContextLines) {
          const std::size_t after = std::min(run, kDiffContextLines);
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

std::string unified_diff(std::string_view old_name, std::string_view new_name,
                         const std::vector<DiffHunk>& hunks) {
  if (hunks.empty()) return {};
  std::string text;
  text += "--- ";
  text += old_name;
  text += "\r\n+++ ";
  text += new_name;
  text += "\r\n";
  // A side without lines is shown at the line before where they would be.
  const auto range = [](std::size_t start, std::size_t count) {
    return std::to_string(count == 0 ? start : start + 1) + "," +
           std::to_string(count);
  };
  for (const DiffHunk& hunk : hunks) {
    text += "@@ -" + range(hunk.old_start, hunk.old_count) + " +" +
            range(hunk.new_start, hunk.new_count) + " @@\r\n";
    for (const DiffLine& line : hunk.lines) {
      text += line.kind;
      text += without_line_end(line.text);
      text += "\r\n";
      if (!has_line_end(line.text)) text += "\\ No newline at end of file\r\n";
    }
  }
  return text;
}

}  // namespace mkromcalls
