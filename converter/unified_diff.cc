#include "unified_diff.h"

#include <algorithm>

// The shortest edit script comes from dtl, a diff library (Wu's O(NP)
// algorithm); grouping it into hunks is this file's.
#include <dtl/dtl.hpp>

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

// The edit script as kinds of lines in order: ' ', '-' and '+', each run
// of changes with its lines gone before its lines new, as diff shows them.
std::vector<char> edit_script(const std::vector<std::string_view>& old_lines,
                              const std::vector<std::string_view>& new_lines) {
  dtl::Diff<std::string_view, std::vector<std::string_view>> diff(old_lines,
                                                                  new_lines);
  // Keeps the memory of the edit path small for long files.
  diff.onHuge();
  diff.compose();
  std::vector<char> kinds;
  kinds.reserve(old_lines.size() + new_lines.size());
  for (const auto& element : diff.getSes().getSequence()) {
    const dtl::edit_t type = element.second.type;
    kinds.push_back(type == dtl::SES_COMMON   ? ' '
                    : type == dtl::SES_DELETE ? '-'
                                              : '+');
  }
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
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\n' && text[at] != '\r') continue;
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    lines.push_back(text.substr(start, at + 1 - start));
    start = at + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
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
