// Older include files for the tests of what --keep-notes reads: the plain
// conversion of a list, and the edits a person makes to it.
#ifndef MKROMCALLS_TESTS_OLD_FILES_H_
#define MKROMCALLS_TESTS_OLD_FILES_H_

#include <gtest/gtest.h>

#include <string>

#include "runs/run.h"

namespace mkromcalls::testing_support {

inline const std::string kSeparator =
    ";--------------------------------------------------------------\r\n";

/// The heading of the section at the end that holds the kept notes.
inline const std::string kKeptHeading =
    ";==============================================================\r\n"
    "; Notes of entries that are no longer in exec.inc, kept by\r\n"
    "; mkromcalls --keep-notes. An entry of the same name that comes back\r\n"
    "; gets its notes back.\r\n"
    ";==============================================================\r\n";

/// A list of three entries, and notes a person wrote for the second.
inline const std::string kList =
    "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nGAMMA = 12\n";
inline const std::string kBetaNotes =
    "; Function : BETA (short x, char *y)\r\n"
    ";\r\n"
    "; Use : draws y at x\r\n"
    "; Keeps the old colour.\r\n"
    ";Input> x, y\r\n"
    ";Out>   nothing\r\n";

/// The plain conversion of `list`, which must hold a key and a size.
inline std::string plain(const std::string& list) {
  std::string include;
  EXPECT_EQ(convert_in_memory(list, include).outcome,
            KeySearch::Outcome::kFound);
  return include;
}

/// The lines the tool writes for `name` to be filled in.
inline std::string fresh(const std::string& name) {
  return "; Function : " + name +
         " (  )\r\n;\r\n; Use : \r\n;\r\n;Input> \r\n;Out>   \r\n";
}

/// `include` with the `occurrence`-th fresh comment block of `name` (from
/// 1) replaced by `notes`, lines ending in CR LF.
inline std::string with_notes(std::string include, const std::string& name,
                              const std::string& notes, int occurrence = 1) {
  const std::string lines = kSeparator + fresh(name) + kSeparator;
  std::size_t at = 0;
  for (int seen = 0; seen < occurrence; ++seen) {
    at = include.find(lines, seen == 0 ? 0 : at + 1);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no block " << occurrence << " of " << name;
      return include;
    }
  }
  include.replace(at, lines.size(), kSeparator + notes + kSeparator);
  return include;
}

/// `text` with every CR LF turned into LF, as a Unix editor saves it.
inline std::string lf_only(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

/// `text` with its first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from,
                            const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_OLD_FILES_H_
