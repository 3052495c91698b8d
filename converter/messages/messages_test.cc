/*
 * Compares the messages that are built from arguments or build constants with the text they should
 * give. Most tests check the whole string, so a change of wording, spacing or blank lines needs
 * the same change here; the long help text is checked only by its start and by fragments. Line
 * ends are expected as LF alone, including those inside an echoed argument. The tests share no
 * state and can run in any order.
 */
#include "messages/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "format/include_format.h"
#include "messages/version.h"

namespace mkromcalls::messages {
namespace {

// CR LF counts as one line end, and so does a CR or an LF that stands alone. In "-a\r\r\n" the
// first CR stands alone and the second pairs with the LF, which makes two: "-a\n\n". Turning each
// CR into LF would give three, and dropping each CR would give one.
TEST(Messages, AnUnknownOptionIsNamedWithItsLineEndsTheMessagesOwn) {
  const struct {
    std::string option;
    std::string named;
  } rows[] = {
      {"--hlep", "--hlep"}, {"-a\nb", "-a\nb"},   {"-a\rb", "-a\nb"},
      {"-a\r\nb", "-a\nb"}, {"-a\n\n", "-a\n\n"}, {"-a\r\r\n", "-a\n\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.option);
    EXPECT_EQ(unknown_option(row.option),
              "\nERROR : Unknown option " + row.named +
                  ". Run mkromcalls --help for the options.\n\n");
  }
}

TEST(Messages, UsageErrorsNameWhatWasGivenWithItsLineEndsTheMessagesOwn) {
  EXPECT_EQ(missing_value("-C"),
            "\nERROR : -C needs a value after it. Run mkromcalls --help for "
            "the options.\n\n");
  EXPECT_EQ(unexpected_word("../newrom/exec.inc"),
            "\nERROR : Unexpected argument ../newrom/exec.inc: mkromcalls "
            "takes no file names. It reads exec.inc and writes romcalls.h in "
            "the current folder; mkromcalls -C FOLDER works in "
            "FOLDER.\n\n");
  EXPECT_EQ(cannot_enter("no\nsuch"),
            "\nERROR : Could not enter the folder no\nsuch given with "
            "-C.\n\n");
}

// Every line ends in LF, which standard output makes the run's own line
// end, and the text holds no CR.
void expect_lf_lines(const std::string& text) {
  // back() on an empty string is undefined, hence ASSERT before it. It leaves only this function,
  // so the calling test still runs its own checks.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(Messages, HelpNamesTheFilesTheOptionsAndTheManual) {
  const std::string help(help_text());
  expect_lf_lines(help);
  // With position 0, rfind can match only at the start, so this tests a prefix.
  EXPECT_EQ(help.rfind("Usage: mkromcalls [OPTION]...", 0), 0u);
  // The comma in "-h," matters: "-h" alone would also be found within "--help".
  for (const char* part :
       {"exec.inc", "romcalls.h", "current", "--help", "-h,", "--version",
        "--keep-notes", "--check", "--diff", "-C, --directory=FOLDER",
        "Exit status", "man mkromcalls"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(Messages, VersionGivesTheProjectVersionAndTheBuildsCredit) {
  const std::string version = version_text();
  expect_lf_lines(version);
  EXPECT_EQ(version, "mkromcalls " MKROMCALLS_VERSION "\n" +
                         std::string(include_format::kCreditLine) + "\n");
}

// Each count picks its own wording, and 0 takes the plural: "0 entries".
TEST(Messages, TheSummaryCountsInTheSingularAndThePlural) {
  EXPECT_EQ(kept_summary(1, 1),
            "Kept the notes of 1 entry; 1 set of notes of entries no longer in "
            "exec.inc at the end of romcalls.h.\n\n");
  EXPECT_EQ(kept_summary(0, 2),
            "Kept the notes of 0 entries; 2 sets of notes of entries no longer "
            "in exec.inc at the end of romcalls.h.\n\n");
}

// text() joins the message's views into one string to compare. The names are string literals, so
// they outlive the message that views them.
TEST(Messages, MessagesThatNameAFileNameIt) {
  EXPECT_EQ(cannot_create_in("/home/me/project").text(),
            "\nERROR : Could not create the new romcalls.h in "
            "/home/me/project.\n\n");
  EXPECT_EQ(in_place_failed("romcalls.h.saved-abcdef").text(),
            "\nERROR : Could not write romcalls.h; its complete new version "
            "is in romcalls.h.saved-abcdef.\n\n");
  EXPECT_EQ(copy_left("romcalls.h.saved-abcdef").text(),
            "\nERROR : romcalls.h.saved-abcdef holds a complete new "
            "romcalls.h from a run that did not finish writing romcalls.h. "
            "Compare the two, keep what is right, and remove the copy.\n\n");
}

}  // namespace
}  // namespace mkromcalls::messages
