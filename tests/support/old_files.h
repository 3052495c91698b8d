// Older include files for the tests of what --keep-notes reads: the plain
// conversion of a list, and the edits a person makes to it. Shared by the
// unit tests of every part, the end-to-end tests and the fuzz targets.
#ifndef MKROMCALLS_TESTS_OLD_FILES_H_
#define MKROMCALLS_TESTS_OLD_FILES_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/byte_streams.h"
#include "format/entry_list.h"
#include "format/include_writer.h"
#include "format/scanner.h"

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

/// The plain conversion of `list`, which must hold a key and a size, made
/// from the list's entries and the writer alone, as the plain run makes it.
inline std::string plain(const std::string& list) {
  MemorySource source(list);
  // Both hold whole blocks: too large for the stack.
  const auto input = std::make_unique<TextReader>(source);
  StringSink sink;
  const auto out = std::make_unique<BlockWriter>(sink);
  const KeySearch key = find_jump_table_size(*input);
  EXPECT_EQ(key.outcome, KeySearch::Outcome::kFound);
  if (key.outcome != KeySearch::Outcome::kFound) return "";
  write_header(*out, key.jump_table_size);
  for_each_entry(*input, key.jump_table_size,
                 [&out](const EntryName& name, std::uint32_t call_number) {
                   write_entry(*out, name, call_number);
                 });
  out->flush();
  return std::move(sink.bytes);
}

/// The kept section of notes at the end of a file, one set a name, each
/// line of the set behind its mark.
inline std::string kept_section(
    const std::vector<std::pair<std::string, std::string>>& sets) {
  std::string section = kKeptHeading;
  for (const auto& [name, lines] : sets) {
    section += ";@ " + name + "\r\n";
    for (std::size_t at = 0; at < lines.size();) {
      const std::size_t end = lines.find("\r\n", at) + 2;
      section += ";|" + lines.substr(at, end - at);
      at = end;
    }
  }
  return section;
}

/// The lines the tool writes for `name` to be filled in.
inline std::string fresh(const std::string& name) {
  return "; Function : " + name +
         " (  )\r\n;\r\n; Use : \r\n;\r\n;Input> \r\n;Out>   \r\n";
}

/// The lines of `name` filled in: its parameters, `use` and its input.
inline std::string noted(const std::string& name, const std::string& use) {
  return "; Function : " + name + " (short x)\r\n;\r\n; Use : " + use +
         "\r\n;\r\n;Input> x\r\n;Out>   \r\n";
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

/// `include` with `text` added at the end of the line that begins `start`.
inline std::string at_line_end(std::string include, const std::string& start,
                               const std::string& text) {
  const std::size_t at = include.find(start);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << start;
    return include;
  }
  return include.insert(include.find("\r\n", at), text);
}

/// `file` with `line` (CR LF added) put after each line that begins with
/// `start`, the `nth` of them only where given.
inline std::string after_lines(const std::string& file,
                               const std::string& start,
                               const std::string& line, int nth = 0) {
  std::string out;
  int seen = 0;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at) + 2;
    const std::string current = file.substr(at, end - at);
    out += current;
    if (current.rfind(start, 0) == 0 && (nth == 0 || ++seen == nth)) {
      out += line + "\r\n";
    }
    at = end;
  }
  return out;
}

/// `file` with `addition` put at the end of each line that begins with
/// `start`.
inline std::string on_lines(const std::string& file, const std::string& start,
                            const std::string& addition) {
  std::string out;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    const std::string current = file.substr(at, end - at);
    out += current;
    if (current.rfind(start, 0) == 0) out += addition;
    out += "\r\n";
    at = end + 2;
  }
  return out;
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_OLD_FILES_H_
