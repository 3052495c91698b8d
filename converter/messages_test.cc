/*
 * Checks messages that echo an option, give counts or name a file or folder, each against its
 * whole text with lines ended in CR LF. The line ends inside an echoed option are expected in that
 * form too, so a message never mixes two kinds. Each test stands alone and shares no state.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls::messages {
namespace {

// A lone CR or LF becomes CR LF, and a pair stays one. "-a\r\r\n" holds a lone CR and then a pair,
// so two line ends come out. Merely putting a CR before each LF would spoil the pairs.
TEST(Messages, AnUnknownOptionIsNamedWithItsLineEndsInCrLf) {
  const struct {
    std::string option;
    std::string named;
  } rows[] = {
      {"--hlep", "--hlep"},     {"-a\nb", "-a\r\nb"},
      {"-a\rb", "-a\r\nb"},     {"-a\r\nb", "-a\r\nb"},
      {"-a\n\n", "-a\r\n\r\n"}, {"-a\r\r\n", "-a\r\n\r\n"},
  };
  for (const auto& row : rows) {
    // Names the failing row, since the later rows still run after a mismatch.
    SCOPED_TRACE(row.option);
    EXPECT_EQ(unknown_option(row.option),
              "\r\nERROR : Unknown option " + row.named +
                  ". Run mkromcalls --help for the options.\r\n\r\n");
  }
}

// Singular only for exactly 1, decided for each count separately.
TEST(Messages, TheSummaryCountsInTheSingularAndThePlural) {
  EXPECT_EQ(kept_summary(1, 1),
            "Kept the notes of 1 entry; 1 set of notes of entries no longer in "
            "exec.inc at the end of romcalls.h.\r\n\r\n");
  EXPECT_EQ(kept_summary(0, 2),
            "Kept the notes of 0 entries; 2 sets of notes of entries no longer "
            "in exec.inc at the end of romcalls.h.\r\n\r\n");
}

TEST(Messages, MessagesThatNameAFileNameIt) {
  EXPECT_EQ(cannot_create_in("/home/me/project"),
            "\r\nERROR : Could not create the new romcalls.h in "
            "/home/me/project.\r\n\r\n");
  EXPECT_EQ(in_place_failed("romcalls.h.saved-abcdef"),
            "\r\nERROR : Could not write romcalls.h; its complete new version "
            "is in romcalls.h.saved-abcdef.\r\n\r\n");
  EXPECT_EQ(
      copy_left("romcalls.h.saved-abcdef"),
      "\r\nERROR : romcalls.h.saved-abcdef holds a complete new "
      "romcalls.h from a run that did not finish writing romcalls.h. "
      "Compare the two, keep what is right, and remove the copy.\r\n\r\n");
}

}  // namespace
}  // namespace mkromcalls::messages
