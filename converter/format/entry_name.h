// The name of an entry, as the scanner delivers it and the writer writes it.
#ifndef MKROMCALLS_FORMAT_ENTRY_NAME_H_
#define MKROMCALLS_FORMAT_ENTRY_NAME_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace mkromcalls {

/// Longest name a scan delivers; a longer token is cut to this length.
inline constexpr std::size_t kMaxNameLength = 255;

/// An entry name: at most kMaxNameLength bytes, held in place.
class EntryName {
 public:
  EntryName() = default;
  /// The first kMaxNameLength bytes of `bytes`.
  explicit EntryName(std::string_view bytes) { append(bytes); }

  std::string_view view() const { return {bytes_.data(), size_}; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

  /// Appends bytes; those past kMaxNameLength are dropped.
  void append(std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), kMaxNameLength - size_);
    std::memcpy(bytes_.data() + size_, bytes.data(), taken);
    size_ += taken;
  }
  void append(char byte) {
    if (size_ < kMaxNameLength) bytes_[size_++] = byte;
  }

 private:
  std::array<char, kMaxNameLength> bytes_ = {};
  std::size_t size_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_ENTRY_NAME_H_
