// The names nearest to one that is not there, for a "did you mean".
#ifndef MKROMCALLS_REPORT_CLOSEST_NAMES_H_
#define MKROMCALLS_REPORT_CLOSEST_NAMES_H_

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// The edits (a byte put in, left out, changed, or two side by side
/// swapped) that turn `one` into `other`, letters of either case alike.
std::size_t edit_distance(std::string_view one, std::string_view other);

/// The names of `names` nearest to `name`, nearest first, at most `most`:
/// those that hold it, then those within a third of its length in edits
/// (one edit at least), ties in the order of `names`. None when no name is
/// near.
std::vector<std::string_view> closest_names(
    std::string_view name, std::span<const std::string_view> names,
    std::size_t most);

}  // namespace mkromcalls

#endif  // MKROMCALLS_REPORT_CLOSEST_NAMES_H_
