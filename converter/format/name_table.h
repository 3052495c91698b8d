// A set of names, each given a number in the order it was added: the
// names' bytes one after another and a table of their numbers, open
// addressing over a power of two slots at most half full, so that a name
// costs its bytes and a few words, which a list's thousands of entries
// need.
#ifndef MKROMCALLS_FORMAT_NAME_TABLE_H_
#define MKROMCALLS_FORMAT_NAME_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mkromcalls {

class NameTable {
 public:
  /// The number of `name`, added now where it is new (`added` then says
  /// so). It may throw std::bad_alloc.
  std::uint32_t add(std::string_view name, bool* added = nullptr);
  /// The number of `name`, where it was added.
  std::optional<std::uint32_t> find(std::string_view name) const;
  /// The name of number `number`, one that `add` gave; it lasts until the
  /// next `add`.
  std::string_view name(std::uint32_t number) const {
    const Placed& placed = placed_[number];
    return {bytes_.data() + placed.at, placed.size};
  }
  /// How many names it holds.
  std::size_t size() const { return placed_.size(); }

 private:
  struct Placed {
    std::uint32_t at = 0;  // in bytes_
    std::uint32_t size = 0;
  };
  // The slot of `name`, or the empty one it would take.
  std::size_t slot_of(std::string_view name) const;
  void grow();

  std::vector<char> bytes_;
  std::vector<Placed> placed_;
  std::vector<std::uint32_t> slots_;  // a number plus one; 0 when empty
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_NAME_TABLE_H_
