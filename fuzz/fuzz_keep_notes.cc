// An older include file and a new entry list through a conversion that
// keeps notes. The input is the old file, the line "@@@", and the list; an
// input without that line is a list whose old file is its own plain
// conversion. Whatever the bytes: the old file's reader ends, refusing or
// reading; the conversion then keeps every set of notes, writes the plain
// bytes from an unedited file, and is its own fixed point.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "old_notes.h"
#include "run.h"

namespace {

constexpr std::string_view kSplit = "\n@@@\n";

// True when the CR LF lines `notes` stand in `include` from the start of a
// line, as they are or with `mark` before each.
bool holds_notes(const std::string& include, std::string_view notes,
                 std::string_view mark) {
  if (notes.empty()) return true;
  std::string lines;
  while (!notes.empty()) {
    const std::size_t end = notes.find('\n') + 1;
    lines.append(mark);
    lines.append(notes.substr(0, end));
    notes.remove_prefix(end);
  }
  return include.rfind(lines, 0) == 0 ||
         include.find("\n" + lines) != std::string::npos;
}

std::optional<std::string> keep(std::string_view old, std::string_view list) {
  std::optional<mkromcalls::OldNotes> notes = mkromcalls::OldNotes::read(old);
  if (!notes) return std::nullopt;
  std::string include;
  const mkromcalls::ConversionResult result =
      mkromcalls::convert_in_memory(list, include, &*notes);
  FUZZ_CHECK(!result.read_failed && !result.write_failed);
  return include;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find(kSplit);
  const std::string_view list = split == std::string_view::npos
                                    ? bytes
                                    : bytes.substr(split + kSplit.size());
  std::string plain;
  mkromcalls::convert_in_memory(list, plain);
  const std::string old = split == std::string_view::npos
                              ? plain
                              : std::string(bytes.substr(0, split));

  const std::optional<mkromcalls::OldNotes> read =
      mkromcalls::OldNotes::read(old);
  if (!read) {
    // Only a file the tool wrote is read, and the tool's own always is.
    FUZZ_CHECK(old != plain || plain.empty());
    return 0;
  }
  const std::optional<std::string> once = keep(old, list);
  FUZZ_CHECK(once.has_value());
  if (plain.empty()) {
    FUZZ_CHECK(once->empty());  // no key, no size: nothing written
    return 0;
  }
  if (old == plain) FUZZ_CHECK(*once == plain);

  // Every line ends in CR LF.
  for (std::size_t at = once->find('\n'); at != std::string::npos;
       at = once->find('\n', at + 1)) {
    FUZZ_CHECK(at > 0 && (*once)[at - 1] == '\r');
  }
  FUZZ_CHECK(once->size() >= 2 && once->substr(once->size() - 2) == "\r\n");

  // No set of notes is lost: each stands in a block or in the kept section.
  for (const mkromcalls::KeptNotes& notes : read->all_notes()) {
    FUZZ_CHECK(holds_notes(*once, notes.lines, "") ||
               holds_notes(*once, notes.lines, ";|"));
  }

  // A second run with the same list changes nothing, unless the person's
  // own text held the tool's separator line and so could join new blocks.
  const std::optional<std::string> twice = keep(*once, list);
  FUZZ_CHECK(twice.has_value());
  if (!read->text_holds_separator()) FUZZ_CHECK(*twice == *once);
  return 0;
}
