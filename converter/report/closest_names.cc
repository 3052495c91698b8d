/*
 * Ranks the candidates by closeness to the wanted name. One that contains it, case aside, gets
 * rank 0 with no distance computed; another gets one plus its edit distance, if that is within the
 * allowance. A stable sort on rank settles the order, and the front of it is returned as views
 * into the caller's strings.
 */
#include "report/closest_names.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace mkromcalls {

namespace {

char folded(char byte) {
  // The inner cast keeps a byte above 0x7f from reaching tolower as a negative int, which is
  // undefined.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
}

bool holds(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char one, char other) {
                       return folded(one) == folded(other);
                     }) != text.end();
}

}  // namespace

std::size_t edit_distance(std::string_view one, std::string_view other) {
  // Three rows of the table: the one before the last is what a swap of two
  // bytes reads.
  std::vector<std::size_t> before(other.size() + 1);
  std::vector<std::size_t> last(other.size() + 1);
  std::vector<std::size_t> row(other.size() + 1);
  for (std::size_t j = 0; j <= other.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= one.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= other.size(); ++j) {
      const bool same = folded(one[i - 1]) == folded(other[j - 1]);
      row[j] =
          std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && folded(one[i - 1]) == folded(other[j - 2]) &&
          folded(one[i - 2]) == folded(other[j - 1])) {
        // The cost ahead of both pairs, plus one: DrawStr to DrawSrt takes 1 here, not the 2 of
        // two changes.
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    // Rotates the buffers without copying; row gets the oldest one, which the next pass
    // overwrites.
    before.swap(last);
    last.swap(row);
  }
  return last[other.size()];
}

std::vector<std::string_view> closest_names(
    std::string_view name, std::span<const std::string_view> names,
    std::size_t most) {
  struct Near {
    std::size_t rank;  // 0 for a name that holds it, else 1 + edits
    std::size_t place;
  };
  // Seven bytes allow 2 edits, nine allow 3, up to five allow 1.
  const std::size_t most_edits = std::max<std::size_t>(1, name.size() / 3);
  std::vector<Near> near;
  for (std::size_t place = 0; place < names.size(); ++place) {
    // An empty name would be found in every candidate, so it goes by distance instead.
    if (!name.empty() && holds(names[place], name)) {
      near.push_back({0, place});
      continue;
    }
    const std::size_t edits = edit_distance(name, names[place]);
    if (edits <= most_edits) near.push_back({1 + edits, place});
  }
  std::stable_sort(
      near.begin(), near.end(),
      [](const Near& one, const Near& other) { return one.rank < other.rank; });
  std::vector<std::string_view> closest;
  for (std::size_t at = 0; at < near.size() && at < most; ++at) {
    closest.push_back(names[near[at].place]);
  }
  return closest;
}

}  // namespace mkromcalls
