/*
 * Checks the distance on pairs of names, then the order, the limit and the empty result of the
 * lookup on a small list.
 */
#include "report/closest_names.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace mkromcalls {
namespace {

TEST(ClosestNames, CountsEachKindOfEditOnceAndIgnoresCase) {
  // In the last row, a swap to "ac" and a "b" put between would make 2, but a swapped pair is not
  // edited again, so it takes 3.
  const struct {
    std::string_view one;
    std::string_view other;
    std::size_t edits;
  } cases[] = {
      {"DrawStr", "DrawStr", 0},
      {"drawstr", "DrawStr", 0},
      {"DrawStr", "DrawSt", 1},
      {"DrawStr", "DrawStrX", 1},
      {"DrawStr", "DrawSrt", 1},  // two swapped
      {"DrawStr", "DrewStr", 1},
      {"", "abc", 3},
      {"abc", "", 3},
      {"ca", "abc", 3},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.one) + " / " + std::string(row.other));
    EXPECT_EQ(edit_distance(row.one, row.other), row.edits);
  }
}

TEST(ClosestNames, OffersNamesThatHoldItThenTheNearest) {
  const std::vector<std::string_view> names = {"ScrRectFill", "DrawStrWidth",
                                               "DrawStr",     "DrawChar",
                                               "FontSetSys",  "DrawStrXY"};
  // DrawChar is 3 edits away, past the 2 that seven bytes allow.
  EXPECT_EQ(
      closest_names("drawstr", names, 5),
      (std::vector<std::string_view>{"DrawStrWidth", "DrawStr", "DrawStrXY"}));
  // One edit beats two, though DrawStr stands earlier in the list.
  EXPECT_EQ(closest_names("DrawChr", names, 5),
            (std::vector<std::string_view>{"DrawChar", "DrawStr"}));
  // Three names hold it; the limit drops DrawStrXY, the last.
  EXPECT_EQ(closest_names("DrawStr", names, 2),
            (std::vector<std::string_view>{"DrawStrWidth", "DrawStr"}));
  EXPECT_TRUE(closest_names("Unrelated", names, 5).empty());
}

}  // namespace
}  // namespace mkromcalls
