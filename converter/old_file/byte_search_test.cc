#include "old_file/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls {
namespace {

// Sixteen bytes at a time and one at a time must find the same byte: at
// every place, in runs of every length around the width of a comparison.
TEST(ByteSearch, FindsTheFirstOfEitherByteWhereverItStands) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t place = 0; place <= size; ++place) {
      for (const char found : {'\n', '\r', 'x'}) {
        std::string bytes(size, 'a');
        if (place < size) bytes[place] = found;
        // A second one later never hides the first.
        if (place + 3 < size) bytes[place + 3] = '\r';
        const char* const begin = bytes.data();
        const char* const end = begin + size;
        const std::size_t expected =
            found == 'x' ? (place + 3 < size ? place + 3 : size) : place;
        EXPECT_EQ(find_line_end(begin, end) - begin,
                  static_cast<std::ptrdiff_t>(expected))
            << "size " << size << ", place " << place << ", byte "
            << static_cast<int>(found);
      }
    }
  }
}

TEST(ByteSearch, NeverLooksPastTheEnd) {
  const std::string bytes = std::string(20, 'a') + "\n";
  EXPECT_EQ(find_line_end(bytes.data(), bytes.data() + 20), bytes.data() + 20);
  EXPECT_EQ((find_either<' ', '\t'>(bytes.data(), bytes.data() + 21)),
            bytes.data() + 21);
}

}  // namespace
}  // namespace mkromcalls
