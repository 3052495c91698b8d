#include "messages/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "format/crlf.h"
#include "format/include_format.h"
#include "messages/version.h"

namespace mkromcalls::messages {
namespace {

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
    SCOPED_TRACE(row.option);
    EXPECT_EQ(unknown_option(row.option),
              "\r\nERROR : Unknown option " + row.named +
                  ". Run mkromcalls --help for the options.\r\n\r\n");
  }
}

TEST(Messages, UsageErrorsNameWhatWasGivenWithItsLineEndsInCrLf) {
  EXPECT_EQ(missing_value("-C"),
            "\r\nERROR : -C needs a value after it. Run mkromcalls --help for "
            "the options.\r\n\r\n");
  EXPECT_EQ(unexpected_word("../newrom/exec.inc"),
            "\r\nERROR : Unexpected argument ../newrom/exec.inc: mkromcalls "
            "takes no file names. It reads exec.inc and writes romcalls.h in "
            "the current folder; mkromcalls -C FOLDER works in "
            "FOLDER.\r\n\r\n");
  EXPECT_EQ(cannot_enter("no\nsuch"),
            "\r\nERROR : Could not enter the folder no\r\nsuch given with "
            "-C.\r\n\r\n");
}

// Every line ends in the platform's line end, and nothing else does.
void expect_platform_lines(const std::string& text) {
  const std::string_view end = kPlatformLineEnd;
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r') {
      EXPECT_EQ(end, "\r\n") << "CR at " << at;
      EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n')
          << "bare CR at " << at;
    }
    if (text[at] == '\n' && end == "\r\n") {
      EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at " << at;
    }
  }
}

TEST(Messages, HelpNamesTheFilesTheOptionsAndTheManual) {
  const std::string help(help_text());
  expect_platform_lines(help);
  EXPECT_EQ(help.rfind("Usage: mkromcalls [OPTION]...", 0), 0u);
  for (const char* part :
       {"exec.inc", "romcalls.h", "current", "--help", "-h,", "--version",
        "--keep-notes", "--check", "--diff", "-C, --directory=FOLDER",
        "Exit status", "man mkromcalls"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(Messages, VersionGivesTheProjectVersionAndTheBuildsCredit) {
  const std::string version = version_text();
  expect_platform_lines(version);
  EXPECT_EQ(version, "mkromcalls " MKROMCALLS_VERSION +
                         std::string(kPlatformLineEnd) +
                         std::string(include_format::kCreditLine) +
                         std::string(kPlatformLineEnd));
}

TEST(Messages, TheSummaryCountsInTheSingularAndThePlural) {
  EXPECT_EQ(kept_summary(1, 1),
            "Kept the notes of 1 entry; 1 set of notes of entries no longer in "
            "exec.inc at the end of romcalls.h.\r\n\r\n");
  EXPECT_EQ(kept_summary(0, 2),
            "Kept the notes of 0 entries; 2 sets of notes of entries no longer "
            "in exec.inc at the end of romcalls.h.\r\n\r\n");
}

TEST(Messages, MessagesThatNameAFileNameIt) {
  EXPECT_EQ(cannot_create_in("/home/me/project").text(),
            "\r\nERROR : Could not create the new romcalls.h in "
            "/home/me/project.\r\n\r\n");
  EXPECT_EQ(in_place_failed("romcalls.h.saved-abcdef").text(),
            "\r\nERROR : Could not write romcalls.h; its complete new version "
            "is in romcalls.h.saved-abcdef.\r\n\r\n");
  EXPECT_EQ(
      copy_left("romcalls.h.saved-abcdef").text(),
      "\r\nERROR : romcalls.h.saved-abcdef holds a complete new "
      "romcalls.h from a run that did not finish writing romcalls.h. "
      "Compare the two, keep what is right, and remove the copy.\r\n\r\n");
}

}  // namespace
}  // namespace mkromcalls::messages
