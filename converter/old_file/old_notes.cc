#include "old_file/old_notes.h"

#include <algorithm>
#include <string>
#include <utility>

#include "format/include_format.h"
#include "format/include_lines.h"
#include "old_file/kept_section.h"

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

// FNV-1a over the name's bytes: names are short, and the table needs no
// more than a spread of their bits.
std::uint32_t hash_of(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : name) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  }
  return hash;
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

}  // namespace

bool ForEntry::holds_anything() const {
  return has_notes || holds_additions(notes.additions);
}

bool ForEntry::holds_anything_or_text_right_after() const {
  // Lines that stood right after a block's equates are the entry's too;
  // text after the empty line that closes it is not.
  return holds_anything() || (text_right_after && text_after != nullptr);
}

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
    if (indexed.call_known &&
        (indexed.has_notes || parts_.has_comments(indexed))) {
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

ForEntry OldNotes::take(std::string_view name) {
  ForEntry entry = take_own(name);
  for (EntryStep* const step : steps_) step->apply(name, entry);
  return entry;
}

void OldNotes::index_whole_file() {
  read_to_end();
  if (!indexed_) index_by_name();
}

ForEntry OldNotes::take_own(std::string_view name) {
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
    index_whole_file();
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
      const std::string_view lines = lines_taken_back(kept, arena_);
      if (can_take_back(lines)) {
        slots.next_kept = kept.next_of_name;
        kept.taken = true;
        result.notes.lines = lines;
        result.has_notes = true;
        result.origin = ForEntry::Origin::kKeptSet;
      }
    }
  }
  if (block != nullptr) {
    block->taken = true;
    ForEntry::OldBlock old_block;
    old_block.as_written = block->as_written;
    if (block->call_known) old_block.call_number = block->call_number;
    result.old_block = old_block;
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
    gone.notes_kept = parts_.leaves_notes(block);
    left.push_back(gone);
  }
  return left;
}

bool OldNotes::text_holds_markers() {
  read_to_end();
  return holds_marker(parts_.text_before_blocks) ||
         holds_marker(parts_.text_at_end) ||
         holds_marker(parts_.kept_section_text) ||
         std::any_of(parts_.texts.begin(), parts_.texts.end(),
                     [](const TextPieces& text) { return holds_marker(text); });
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
