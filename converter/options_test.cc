/*
 * Checks the parser against a table of command lines, and the help and version texts by their
 * content and line ends. Each table row is parsed afresh and compared by command and by the
 * unknown option it names. Both text tests pass their text through one helper for the CR LF rule
 * before they look at the wording.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include_writer.h"
#include "version.h"

namespace mkromcalls {
namespace {

using Command = Invocation::Command;

struct ArgumentsCase {
  // Shown with a failure, to tell which row it came from.
  const char* behaviour;
  std::vector<const char*> arguments;
  Command command;
  // Empty in the rows whose options are all known, as the parser leaves its field empty then.
  std::string unknown_option;
};

// clang-format off
const ArgumentsCase kArgumentsCases[] = {
    {"no arguments", {}, Command::kConvert, ""},
    {"words are ignored", {"exec.inc", "other.h", "-"}, Command::kConvert, ""},
    {"long help", {"--help"}, Command::kHelp, ""},
    {"short help", {"-h"}, Command::kHelp, ""},
    {"version", {"--version"}, Command::kVersion, ""},
    {"option after a word", {"exec.inc", "--version"}, Command::kVersion, ""},
    {"first of help and version decides", {"--version", "--help"}, Command::kVersion, ""},
    {"first of help and version decides, other way", {"-h", "--version"}, Command::kHelp, ""},
    {"unknown option", {"-o"}, Command::kUnknownOption, "-o"},
    {"unknown option after help", {"--help", "--hlep"}, Command::kUnknownOption, "--hlep"},
    {"first unknown option is named", {"--x", "--y"}, Command::kUnknownOption, "--x"},
    {"no abbreviations", {"--vers"}, Command::kUnknownOption, "--vers"},
    {"no value attached", {"--help=all"}, Command::kUnknownOption, "--help=all"},
    {"double dash is an option too", {"--"}, Command::kUnknownOption, "--"},
    {"combined short options are unknown", {"-hv"}, Command::kUnknownOption, "-hv"},
    {"keep notes", {"--keep-notes"}, Command::kKeepNotes, ""},
    {"check", {"--check"}, Command::kCheck, ""},
    {"check before --keep-notes writes nothing", {"--check", "--keep-notes"}, Command::kCheck, ""},
    {"check after --keep-notes writes nothing", {"--keep-notes", "--check"}, Command::kCheck, ""},
    {"help before check", {"--help", "--check"}, Command::kHelp, ""},
    {"version after check", {"--check", "--version"}, Command::kVersion, ""},
    {"unknown option beside check", {"--check", "--chek"}, Command::kUnknownOption, "--chek"},
};
// clang-format on

TEST(Options, EachLineAsksForOneCommand) {
  for (const ArgumentsCase& row : kArgumentsCases) {
    // The comparisons below are EXPECTs, so a failing row doesn't keep the later ones from being
    // checked.
    SCOPED_TRACE(row.behaviour);
    const Invocation invocation = parse_arguments(row.arguments);
    EXPECT_EQ(invocation.command, row.command);
    EXPECT_EQ(invocation.unknown_option, row.unknown_option);
  }
}

// Every LF is preceded by a CR, and the text ends in a line end.
void expect_crlf_lines(const std::string& text) {
  // Must come first: for a text of one byte, size() - 2 wraps round to a huge position and substr
  // would throw.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Looks at the pair from both sides, so "a\nb" fails at its LF and "a\rb" at its CR. The bounds
  // tests keep the first and last bytes from reading past the text.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n') {
      EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at " << at;
    }
    if (text[at] == '\r') {
      EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n')
          << "bare CR at " << at;
    }
  }
}

TEST(Options, HelpNamesTheFilesTheOptionsAndTheManual) {
  const std::string help(help_text());
  expect_crlf_lines(help);
  // A search backwards from position 0 can match only there, so this asks whether the text starts
  // with the usage line.
  EXPECT_EQ(help.rfind("Usage: mkromcalls [OPTION]...\r\n", 0), 0u);
  // "-h," has its comma because a bare "-h" would also be found inside "--help".
  for (const char* part :
       {"exec.inc", "romcalls.h", "current", "--help", "-h,", "--version",
        "--keep-notes", "--check", "Exit status", "man mkromcalls"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST(Options, VersionGivesTheProjectVersionAndTheBuildsCredit) {
  const std::string version = version_text();
  expect_crlf_lines(version);
  // Exact equality also rules out extra lines before, between or after the two.
  EXPECT_EQ(version, "mkromcalls " MKROMCALLS_VERSION "\r\n" +
                         std::string(credit_line()) + "\r\n");
  // The comparison above has credit_line() on both sides and would hold for any credit, so its
  // opening is checked separately.
  EXPECT_EQ(credit_line().rfind("; ", 0), 0u);
}

}  // namespace
}  // namespace mkromcalls
