/*
 * Looks up one entry by name for display and lists the names that exist. The constructor indexes
 * the whole file first, so that find and names see every block and kept set. find prefers a block
 * and turns to the kept sets only when there is none; shown_block then turns a found block back
 * into text.
 */
#include "old_file/notes_lookup.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "files/byte_streams.h"
#include "format/entry_name.h"
#include "old_file/kept_section.h"

namespace mkromcalls {

NotesLookup::NotesLookup(OldNotes& notes) : notes_(notes) {
  notes_.index_whole_file();
}

NotesLookup::Found NotesLookup::find(std::string_view name) {
  OldFileParts& parts = notes_.parts();
  Found found;
  notes_.for_each_block_of(name, [&](BlockPlace at) {
    const OldFileParts::Block& block = parts.block_at(at);
    found.in_block = true;
    // Left unset when the block still has the template's notes byte for byte, so absent lines do
    // not mean an absent block; in_block tells that.
    if (block.notes_kept) found.notes.lines = block.notes;
    if (block.additions != OldFileParts::kNone) {
      found.notes.additions = &parts.additions[block.additions];
    }
    if (block.call_known) found.call_number = block.call_number;
    return true;
  });
  if (found.in_block) return found;
  notes_.for_each_kept_set_of(name, [&](OldFileParts::Index at) {
    found.kept_lines = lines_taken_back(parts.kept[at], notes_.arena());
    return true;
  });
  return found;
}

std::vector<std::string_view> NotesLookup::names() const {
  const OldFileParts& parts = notes_.parts();
  std::vector<std::string_view> all;
  for (const OldFileParts::Block& block : parts.blocks) {
    all.push_back(block.name);
  }
  for (const OldFileParts::KeptSet& kept : parts.kept) {
    all.push_back(kept.name);
  }
  // Duplicates are dropped without losing file order: the sorted copy gives each distinct name one
  // slot in `named`, and the walk over `all` keeps a name the first time its slot is met. For
  // ALPHA, BETA, GAMMA, DELTA, BETA the second BETA finds slot 1 taken and is skipped.
  std::vector<std::string_view> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<std::string_view> once;
  once.reserve(sorted.size());
  std::vector<bool> named(sorted.size(), false);
  for (const std::string_view name : all) {
    const auto at = static_cast<std::size_t>(
        std::lower_bound(sorted.begin(), sorted.end(), name) - sorted.begin());
    if (named[at]) continue;
    named[at] = true;
    once.push_back(name);
  }
  return once;
}

std::string shown_block(std::string_view name,
                        const NotesLookup::Found& found) {
  StringSink sink;
  {
    const auto out = std::make_unique<BlockWriter>(sink);
    // A kept set has neither a call number nor notes.lines, so it gives an empty string here; its
    // text is in kept_lines.
    if (found.call_number) {
      write_entry(*out, EntryName(name), *found.call_number, found.notes);
      write_empty_line(*out);
    } else if (found.notes.lines) {
      out->put(*found.notes.lines);
    }
    out->flush();
  }
  return std::move(sink.bytes);
}

}  // namespace mkromcalls
