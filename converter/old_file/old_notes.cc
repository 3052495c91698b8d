#include "old_file/old_notes.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

// True when `test` holds for one of the CR LF lines `text`.
template <typename Test>
bool any_line(std::string_view text, Test test) {
  while (!text.empty()) {
    if (test(lines::take_line(text))) return true;
  }
  return false;
}

// True when one of the CR LF lines `text` is a separator line.
bool holds_separator(std::string_view text) {
  return any_line(
      text, [](std::string_view line) { return lines::is_separator(line); });
}

// True when one of the CR LF lines of `text` is a separator line or opens
// the kept section's heading.
bool holds_marker(const TextPieces& text) {
  return std::any_of(text.begin(), text.end(), [](std::string_view piece) {
    return any_line(piece, [](std::string_view line) {
      std::string_view comment;
      return lines::is_separator(line) ||
             lines::says(line, format::kKeptNotesHeading[0], comment);
    });
  });
}

// Adds the item at `index` to the chain of its name, which runs from
// `first` through each item's next_of_name to `last`; `item_at` finds an
// item by its place.
template <typename ItemAt, typename Place>
void append_to_chain(ItemAt item_at, Place index, Place& first, Place& last) {
  if (last == OldFileParts::kNone) {
    first = index;
  } else {
    item_at(last).next_of_name = index;
  }
  last = index;
}

// True when a person added anything in or around a block's own lines.
bool holds_additions(const BlockAdditions* additions) {
  if (additions == nullptr) return false;
  const auto filled = [](std::string_view text) { return !text.empty(); };
  return !additions->opening.empty() || !additions->closing.empty() ||
         !additions->after_closing.empty() ||
         std::any_of(additions->equates.begin(), additions->equates.end(),
                     filled) ||
         std::any_of(additions->after_equate.begin(),
                     additions->after_equate.end(), filled);
}

// True when an entry carries anything a person wrote into its block.
bool holds_anything(bool has_notes, const EntryNotes& notes) {
  return has_notes || holds_additions(notes.additions);
}

// True when two entries carry the same into their blocks.
bool same_notes(const EntryNotes& one, const EntryNotes& other) {
  if (one.lines != other.lines) return false;
  const BlockAdditions none;
  const BlockAdditions& a = one.additions ? *one.additions : none;
  const BlockAdditions& b = other.additions ? *other.additions : none;
  return a.opening == b.opening && a.closing == b.closing &&
         a.equates == b.equates && a.after_closing == b.after_closing &&
         a.after_equate == b.after_equate;
}

// True when `line` is a "; Function : " line that names `name`: the name
// ends there, or at a character that cannot go on a name.
bool names_entry(std::string_view line, std::string_view name) {
  if (line.substr(0, format::kFunctionStart.size()) != format::kFunctionStart) {
    return false;
  }
  line.remove_prefix(format::kFunctionStart.size());
  if (line.substr(0, name.size()) != name) return false;
  if (line.size() == name.size()) return true;
  const auto next = static_cast<unsigned char>(line[name.size()]);
  return !(std::isalnum(next) || next == '_');
}

// FNV-1a over the name's bytes: names are short, and the table needs no
// more than a spread of their bits.
std::uint32_t hash_of(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : name) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  }
  return hash;
}

}  // namespace

OldNotes::OldNotes(ByteSource* source,
                   std::unique_ptr<MemorySource> owned_source)
    : owned_source_(std::move(owned_source)),
      reader_(source == nullptr
                  ? nullptr
                  : std::make_unique<OldFileReader>(*source, parts_, arena_)) {}

OldNotes::~OldNotes() = default;

std::unique_ptr<OldNotes> OldNotes::read(ByteSource& source) {
  return begin_reading(source, nullptr);
}

std::unique_ptr<OldNotes> OldNotes::read(std::string_view bytes) {
  auto source = std::make_unique<MemorySource>(bytes);
  ByteSource& from = *source;
  return begin_reading(from, std::move(source));
}

std::unique_ptr<OldNotes> OldNotes::none() {
  return std::unique_ptr<OldNotes>(new OldNotes(nullptr, nullptr));
}

std::unique_ptr<OldNotes> OldNotes::begin_reading(
    ByteSource& source, std::unique_ptr<MemorySource> owned_source) {
  std::unique_ptr<OldNotes> old(new OldNotes(&source, std::move(owned_source)));
  // Up to the first block, the text before it is whole.
  old->reader_->read_blocks(1);
  // A header cut short by a failed read is no sign of someone else's file.
  if (old->reader_->foreign() && !old->reader_->read_failed()) return nullptr;
  return old;
}

void OldNotes::read_to_end() {
  if (reader_) reader_->read_to_end();
}

std::size_t OldNotes::NameTable::slot_of(std::string_view name,
                                         std::uint32_t hash) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = table_[at];
    if (slot == 0) return at;
    if (static_cast<std::uint32_t>(slot >> 32) == hash &&
        entries_[static_cast<std::uint32_t>(slot) - 1].name == name) {
      return at;
    }
  }
}

OldNotes::ByName* OldNotes::NameTable::find(std::string_view name) {
  if (table_.empty()) return nullptr;
  const std::uint64_t slot = table_[slot_of(name, hash_of(name))];
  return slot == 0 ? nullptr
                   : &entries_[static_cast<std::uint32_t>(slot) - 1].slots;
}

OldNotes::ByName& OldNotes::NameTable::operator[](std::string_view name) {
  if (2 * (entries_.size() + 1) > table_.size()) grow();
  const std::uint32_t hash = hash_of(name);
  std::uint64_t& slot = table_[slot_of(name, hash)];
  if (slot == 0) {
    entries_.push_back({name, {}});
    slot = (std::uint64_t{hash} << 32) | entries_.size();
  }
  return entries_[static_cast<std::uint32_t>(slot) - 1].slots;
}

void OldNotes::NameTable::grow() {
  std::vector<std::uint64_t> old(table_.empty() ? 512 : 2 * table_.size(), 0);
  old.swap(table_);
  const std::size_t mask = table_.size() - 1;
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t at = (slot >> 32) & mask;
    while (table_[at] != 0) at = (at + 1) & mask;
    table_[at] = slot;
  }
}

void OldNotes::index_by_name() {
  indexed_ = true;
  const auto block = [this](BlockPlace place) -> Block& {
    return parts_.block_at(place);
  };
  for (BlockPlace at = next_in_order_; at < parts_.block_count(); ++at) {
    const Block& indexed = parts_.block_at(at);
    ByName& slots = by_name_[indexed.name];
    append_to_chain(block, at, slots.next_block, slots.last_block);
    if (indexed.call_known && (indexed.has_notes || has_comments(indexed))) {
      noted_calls_.push_back(indexed.call_number);
    }
  }
  std::sort(noted_calls_.begin(), noted_calls_.end());
  const auto kept = [this](Index place) -> OldFileParts::KeptSet& {
    return parts_.kept[place];
  };
  for (Index at = 0; at < parts_.kept.size(); ++at) {
    ByName& slots = by_name_[parts_.kept[at].name];
    append_to_chain(kept, at, slots.next_kept, slots.last_kept);
  }
}

OldNotes::ForEntry OldNotes::take(std::string_view name) {
  ForEntry result = take_own(name);
  for (Renaming& renaming : renamings_) {
    if (name == renaming.rename.old_name) renaming.old_taken = true;
    if (name != renaming.rename.new_name || renaming.new_taken) continue;
    renaming.new_taken = true;
    renaming.new_has_notes = result.notes_came_back ||
                             holds_anything(result.has_notes, result.notes);
    give_renamed(renaming, result);
  }
  if (other_ != nullptr) fill_from_other(name, result);
  if (result.has_notes) ++entries_given_notes_;
  ++tally_.entries;
  if (holds_anything(result.has_notes, result.notes)) {
    ++tally_.with_notes;
  } else if (tally_.first_without.size() < kShownWithout) {
    tally_.first_without.emplace_back(name);
  }
  return result;
}

void OldNotes::carry_renamed(std::span<const Rename> renames) {
  read_to_end();
  if (!indexed_) index_by_name();
  for (const Rename& rename : renames) {
    Renaming renaming;
    renaming.rename = rename;
    if (const ByName* const slots = by_name_.find(rename.old_name)) {
      for (BlockPlace at = slots->next_block; at != OldFileParts::kNone;
           at = parts_.block_at(at).next_of_name) {
        Block& block = parts_.block_at(at);
        // The notes the kept section would keep of it: lines of a person's
        // among its own alone are no notes, and stay where they are.
        if (block.has_notes || has_comments(block)) {
          renaming.block = at;
          block.notes_given = true;
          break;
        }
      }
      for (Index at = slots->next_kept;
           renaming.block == OldFileParts::kNone && at != OldFileParts::kNone;
           at = parts_.kept[at].next_of_name) {
        OldFileParts::KeptSet& kept = parts_.kept[at];
        // Notes that hold a separator line would end the block early.
        if (kept.taken || holds_separator(lines_taken_back(kept))) continue;
        renaming.kept = at;
        kept.taken = true;
        break;
      }
    }
    renamings_.push_back(renaming);
  }
}

std::optional<OldNotes::RenameRefusal> OldNotes::rename_refused() const {
  for (const Renaming& renaming : renamings_) {
    if (renaming.block == OldFileParts::kNone &&
        renaming.kept == OldFileParts::kNone) {
      return RenameRefusal{renaming.rename, RenameProblem::kOldHasNoNotes};
    }
    if (!renaming.new_taken) {
      return RenameRefusal{renaming.rename, RenameProblem::kNewNotInList};
    }
    if (renaming.new_has_notes) {
      return RenameRefusal{renaming.rename, RenameProblem::kNewHasNotes};
    }
    if (renaming.old_taken) {
      return RenameRefusal{renaming.rename, RenameProblem::kOldInList};
    }
  }
  return std::nullopt;
}

void OldNotes::give_renamed(const Renaming& renaming, ForEntry& entry) {
  if (renaming.block != OldFileParts::kNone) {
    const Block& block = parts_.block_at(renaming.block);
    entry.notes.lines = std::nullopt;
    if (block.notes_kept) {
      entry.notes.lines = renamed_lines(block.notes, renaming.rename);
    }
    entry.notes.additions = block.additions == OldFileParts::kNone
                                ? nullptr
                                : &parts_.additions[block.additions];
    entry.has_notes = block.has_notes;
  } else if (renaming.kept != OldFileParts::kNone) {
    entry.notes.lines = renamed_lines(
        lines_taken_back(parts_.kept[renaming.kept]), renaming.rename);
    entry.notes.additions = nullptr;
    entry.has_notes = true;
  } else {
    return;
  }
  entry.notes_came_back = false;
  entry.renamed_from = renaming.rename.old_name;
}

std::string_view OldNotes::renamed_lines(std::string_view notes,
                                         const Rename& rename) {
  arena_.open();
  bool renamed = false;
  while (!notes.empty()) {
    const std::string_view line = lines::take_line(notes);
    if (renamed || !names_entry(line, rename.old_name)) {
      arena_.append_line(line);
      continue;
    }
    std::string named(format::kFunctionStart);
    named += rename.new_name;
    named +=
        line.substr(format::kFunctionStart.size() + rename.old_name.size());
    arena_.append_line(named);
    renamed = true;
  }
  return arena_.close();
}

void OldNotes::fill_from(OldNotes& other) { other_ = &other; }

void OldNotes::fill_from_other(std::string_view name, ForEntry& entry) {
  // Asked for every entry, so that the k-th entry of a name meets the k-th
  // block of that name there too.
  const ForEntry there = other_->take(name);
  // Lines that stood right after a block's equates are the entry's too;
  // text after the empty line that closes it is not.
  const auto lines_after = [](const ForEntry& entry) {
    return entry.text_right_after && entry.text_after != nullptr
               ? entry.text_after
               : nullptr;
  };
  const auto holds = [&lines_after](const ForEntry& entry) {
    return holds_anything(entry.has_notes, entry.notes) ||
           lines_after(entry) != nullptr;
  };
  if (!holds(there)) return;
  if (!holds(entry)) {
    entry.notes = there.notes;
    entry.has_notes = there.has_notes;
    entry.notes_came_back = false;
    entry.notes_from_other = true;
    if (entry.text_after == nullptr && lines_after(there) != nullptr) {
      entry.text_after = there.text_after;
      entry.text_right_after = true;
    }
  } else if (!same_notes(entry.notes, there.notes) ||
             (lines_after(entry) == nullptr) !=
                 (lines_after(there) == nullptr) ||
             (lines_after(entry) != nullptr &&
              *lines_after(entry) != *lines_after(there))) {
    entry.differs_from_other = true;
  }
}

OldNotes::Found OldNotes::find(std::string_view name) {
  read_to_end();
  if (!indexed_) index_by_name();
  Found found;
  const ByName* const slots = by_name_.find(name);
  if (slots == nullptr) return found;
  if (slots->next_block != OldFileParts::kNone) {
    const Block& block = parts_.block_at(slots->next_block);
    found.in_block = true;
    if (block.notes_kept) found.notes.lines = block.notes;
    if (block.additions != OldFileParts::kNone) {
      found.notes.additions = &parts_.additions[block.additions];
    }
    if (block.call_known) found.call_number = block.call_number;
  } else if (slots->next_kept != OldFileParts::kNone) {
    found.kept_lines = lines_taken_back(parts_.kept[slots->next_kept]);
  }
  return found;
}

std::vector<std::string_view> OldNotes::names() {
  read_to_end();
  std::vector<std::string_view> all;
  for (const Block& block : parts_.blocks) all.push_back(block.name);
  for (const OldFileParts::KeptSet& kept : parts_.kept) {
    all.push_back(kept.name);
  }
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

OldNotes::ForEntry OldNotes::take_own(std::string_view name) {
  ForEntry result;
  Block* block = nullptr;
  if (!indexed_) {
    // The entries before this one are written: the blocks they took may
    // go. The block after the next one must have begun, so that the text
    // after the next one is whole (and known not to close the file).
    parts_.let_go_before(next_in_order_);
    arena_.reuse_chunks_before(next_in_order_);
    if (reader_) reader_->read_blocks(next_in_order_ + 2);
  }
  if (!indexed_ && next_in_order_ < parts_.block_count() &&
      parts_.block_at(next_in_order_).name == name) {
    // Nearly always the entries come in the order of the old blocks, and
    // every block before the next one in order has been taken: that one is
    // the first of its name that is left, found without an index.
    block = &parts_.block_at(next_in_order_++);
  } else {
    if (!indexed_) {
      read_to_end();
      index_by_name();
    }
    ByName* const found = by_name_.find(name);
    if (found == nullptr) return result;
    ByName& slots = *found;
    if (slots.next_block != OldFileParts::kNone) {
      block = &parts_.block_at(slots.next_block);
      slots.next_block = block->next_of_name;
    } else if (slots.next_kept != OldFileParts::kNone) {
      // Only an entry that had no block of its own has come back: one that
      // had its block, even an empty one, keeps it, so that a second run
      // changes nothing. Notes that hold a separator line would end a
      // block early; they stay where they are.
      OldFileParts::KeptSet& kept = parts_.kept[slots.next_kept];
      const std::string_view lines = lines_taken_back(kept);
      if (!holds_separator(lines)) {
        slots.next_kept = kept.next_of_name;
        kept.taken = true;
        result.notes.lines = lines;
        result.has_notes = true;
        result.notes_came_back = true;
      }
    }
  }
  if (block != nullptr) {
    block->taken = true;
    result.had_block = true;
    result.block_as_written = block->as_written;
    if (block->call_known) result.old_call_number = block->call_number;
    if (block->text_after != OldFileParts::kNone) {
      result.text_after = &parts_.texts[block->text_after];
      result.text_right_after = block->text_right_after;
    }
    if (block->notes_kept) result.notes.lines = block->notes;
    result.has_notes = block->has_notes;
    if (block->additions != OldFileParts::kNone) {
      result.notes.additions = &parts_.additions[block->additions];
    }
  }
  return result;
}

TextPieces OldNotes::text_left_over(bool& right_after) {
  read_to_end();
  TextPieces text;
  right_after = false;
  for (const Block& block : parts_.blocks) {
    if (block.taken) continue;
    // A person's lines among its own lines, then its text; the lines went
    // with its notes where they were given to another name.
    if (block.additions != OldFileParts::kNone && !block.notes_given) {
      const BlockAdditions& additions = parts_.additions[block.additions];
      for (const std::string_view lines :
           {additions.after_closing, additions.after_equate[0],
            additions.after_equate[1], additions.after_equate[2]}) {
        if (lines.empty()) continue;
        if (text.empty()) right_after = false;
        text.push_back(lines);
      }
    }
    if (block.text_after != OldFileParts::kNone) {
      const TextPieces& after = parts_.texts[block.text_after];
      if (text.empty()) right_after = block.text_right_after;
      text.insert(text.end(), after.begin(), after.end());
    }
  }
  if (text.empty()) right_after = parts_.text_at_end_right_after;
  text.insert(text.end(), parts_.text_at_end.begin(), parts_.text_at_end.end());
  return text;
}

std::vector<OldNotes::BlockLeft> OldNotes::blocks_left_over() {
  read_to_end();
  std::vector<BlockLeft> left;
  for (const Block& block : parts_.blocks) {
    if (block.taken) continue;
    BlockLeft gone;
    gone.name = block.name;
    if (block.call_known) gone.call_number = block.call_number;
    // As notes_left_over keeps them.
    gone.notes_kept =
        !block.notes_given && (block.has_notes || has_comments(block));
    left.push_back(gone);
  }
  return left;
}

const KeptHeadingAdditions& OldNotes::kept_heading() {
  read_to_end();
  return parts_.kept_heading;
}

const TextPieces& OldNotes::kept_section_text() {
  read_to_end();
  return parts_.kept_section_text;
}

bool OldNotes::text_holds_markers() {
  read_to_end();
  return holds_marker(parts_.text_before_blocks) ||
         holds_marker(parts_.text_at_end) ||
         holds_marker(parts_.kept_section_text) ||
         std::any_of(parts_.texts.begin(), parts_.texts.end(),
                     [](const TextPieces& text) { return holds_marker(text); });
}

bool OldNotes::has_comments(const Block& block) const {
  if (block.additions == OldFileParts::kNone) return false;
  const BlockAdditions& additions = parts_.additions[block.additions];
  return !additions.opening.empty() || !additions.closing.empty() ||
         std::any_of(
             additions.equates.begin(), additions.equates.end(),
             [](std::string_view addition) { return !addition.empty(); });
}

std::string_view OldNotes::notes_with_comments(const Block& block) {
  // Made once: the left-overs are asked for more than once.
  if (kept_with_comments_.size() < parts_.additions.size()) {
    kept_with_comments_.resize(parts_.additions.size());
  }
  std::string_view& kept = kept_with_comments_[block.additions];
  if (!kept.empty()) return kept;
  arena_.open();
  if (block.notes_kept) {
    arena_.append_text(block.notes);
  } else {
    arena_.append_line(std::string(format::kFunctionStart) +
                       std::string(block.name) +
                       std::string(format::kFunctionEnd));
    for (const std::string_view line : format::kNoteTemplateTail) {
      arena_.append_line(line);
    }
  }
  const BlockAdditions& additions = parts_.additions[block.additions];
  const std::string_view comments[] = {
      additions.opening, additions.closing, additions.equates[0],
      additions.equates[1], additions.equates[2]};
  for (const std::string_view comment : comments) {
    if (!comment.empty()) arena_.append_line(lines::trimmed(comment));
  }
  kept = arena_.close();
  return kept;
}

std::string_view OldNotes::lines_taken_back(const OldFileParts::KeptSet& kept) {
  arena_.open();
  std::string_view lines = kept.lines;
  while (!lines.empty()) {
    std::string_view line = lines::take_line(lines);
    if (line.substr(0, format::kKeptNoteLine.size()) == format::kKeptNoteLine) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
    if (lines::defines_tool_symbol(line)) {
      arena_.append_marked_line(format::kRetiredLine, line);
    } else {
      arena_.append_line(line);
    }
  }
  return arena_.close();
}

std::vector<KeptNotes> OldNotes::notes_left_over() {
  read_to_end();
  std::vector<KeptNotes> left;
  for (const OldFileParts::KeptSet& kept : parts_.kept) {
    if (!kept.taken) left.push_back({kept.name, kept.lines, true});
  }
  for (const Block& block : parts_.blocks) {
    if (block.taken || block.notes_given) continue;
    if (has_comments(block)) {
      left.push_back({block.name, notes_with_comments(block), false});
    } else if (block.has_notes) {
      left.push_back({block.name, block.notes, false});
    }
  }
  return left;
}

std::vector<OldFileParts::NameUse> OldNotes::uses_of_gone_names() {
  read_to_end();
  std::vector<OldFileParts::NameUse> uses;
  if (parts_.name_uses.empty()) return uses;
  std::vector<std::string_view> gone;
  for (const Block& block : parts_.blocks) {
    if (!block.taken) gone.push_back(block.name);
  }
  for (const OldFileParts::KeptSet& kept : parts_.kept) {
    if (!kept.taken) gone.push_back(kept.name);
  }
  std::sort(gone.begin(), gone.end());
  for (const OldFileParts::NameUse& use : parts_.name_uses) {
    OldFileParts::NameUse of_gone;
    for (const std::string& name : use.names) {
      if (std::binary_search(gone.begin(), gone.end(), name)) {
        of_gone.names.push_back(name);
      }
    }
    if (of_gone.names.empty()) continue;
    of_gone.line = use.line;
    uses.push_back(std::move(of_gone));
  }
  return uses;
}

}  // namespace mkromcalls
