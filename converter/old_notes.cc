#include "old_notes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "include_format.h"

namespace mkromcalls {

namespace {

namespace format = include_format;

constexpr std::string_view kLineEnd = "\r\n";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The bytes that end a name: the six of white space, and NUL.
constexpr bool is_white_space_or_nul(char byte) {
  return byte == ' ' || byte == '\0' || (byte >= '\t' && byte <= '\r');
}

// True when `line`, from the pad on, is the rest of an equate: the pad,
// kEquateValue and a call number in upper-case hexadecimal.
bool is_equate_rest(std::string_view line, std::string_view pad) {
  if (!starts_with(line, pad)) return false;
  line.remove_prefix(pad.size());
  if (!starts_with(line, format::kEquateValue)) return false;
  line.remove_prefix(format::kEquateValue.size());
  if (line.empty() || line.size() > 8) return false;
  return std::all_of(line.begin(), line.end(), [](char digit) {
    return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
  });
}

// The name in an equate line of the given form, or nothing when the line
// is not one: prefix, name, pad, kEquateValue, upper-case hexadecimal.
std::optional<std::string_view> equate_name(std::string_view line,
                                            const format::EquateForm& form) {
  if (!starts_with(line, form.prefix)) return std::nullopt;
  line.remove_prefix(form.prefix.size());
  // A name holds neither white space nor NUL, so it ends at the pad.
  std::size_t name_end = 0;
  while (name_end < line.size() && !is_white_space_or_nul(line[name_end])) {
    ++name_end;
  }
  if (name_end == 0 || !is_equate_rest(line.substr(name_end), form.pad)) {
    return std::nullopt;
  }
  return line.substr(0, name_end);
}

// True when `line` is an equate of the given form for `name`.
bool is_equate_of(std::string_view line, const format::EquateForm& form,
                  std::string_view name) {
  return line.size() > form.prefix.size() + name.size() &&
         starts_with(line, form.prefix) &&
         line.substr(form.prefix.size(), name.size()) == name &&
         is_equate_rest(line.substr(form.prefix.size() + name.size()),
                        form.pad);
}

// Takes the first CR LF line off `lines`, without its line end.
std::string_view next_line(std::string_view& lines) {
  const std::size_t end = lines.find('\n');
  const std::string_view line = lines.substr(0, end - 1);
  lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  return line;
}

// True when the CR LF lines `notes` are the ones the tool writes for
// `name` to be filled in, untouched.
bool is_fresh_template(std::string_view notes, std::string_view name) {
  const std::string_view function = next_line(notes);
  if (function.size() != format::kFunctionStart.size() + name.size() +
                             format::kFunctionEnd.size() ||
      !starts_with(function, format::kFunctionStart) ||
      function.substr(format::kFunctionStart.size(), name.size()) != name ||
      function.substr(format::kFunctionStart.size() + name.size()) !=
          format::kFunctionEnd) {
    return false;
  }
  for (const std::string_view expected : format::kNoteTemplateTail) {
    if (notes.empty() || next_line(notes) != expected) return false;
  }
  return notes.empty();
}

// True when one of the CR LF lines `text` is the separator line.
bool holds_separator(std::string_view text) {
  while (!text.empty()) {
    if (next_line(text) == format::kSeparatorLine) return true;
  }
  return false;
}

bool holds_separator(const TextPieces& text) {
  return std::any_of(text.begin(), text.end(), [](std::string_view piece) {
    return holds_separator(piece);
  });
}

}  // namespace

// Text that stays where it is put: pieces of CR LF lines built one line at
// a time, in blocks of memory that never move. One piece is open at a time.
class OldNotes::Arena {
 public:
  void open() { piece_start_ = used_; }

  void append_line(std::string_view line) {
    const std::size_t size = line.size() + kLineEnd.size();
    if (used_ + size > capacity_) grow(size);
    std::memcpy(block_ + used_, line.data(), line.size());
    std::memcpy(block_ + used_ + line.size(), kLineEnd.data(), kLineEnd.size());
    used_ += size;
  }

  /// How much the open piece holds, for `cut_back`.
  std::size_t open_size() const { return used_ - piece_start_; }
  void cut_back(std::size_t size) { used_ = piece_start_ + size; }

  std::string_view close() {
    const std::string_view piece(block_ + piece_start_, used_ - piece_start_);
    piece_start_ = used_;
    return piece;
  }

  /// A copy of `bytes` that stays; only while no piece holds lines.
  std::string_view keep(std::string_view bytes) {
    if (used_ + bytes.size() > capacity_) grow(bytes.size());
    std::memcpy(block_ + used_, bytes.data(), bytes.size());
    const std::string_view copy(block_ + used_, bytes.size());
    used_ += bytes.size();
    piece_start_ = used_;
    return copy;
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // A new block, big enough for the open piece and `more` bytes; the open
  // piece moves with it.
  void grow(std::size_t more) {
    const std::size_t open = used_ - piece_start_;
    const std::size_t capacity = std::max(kBlockSize, 2 * (open + more));
    std::unique_ptr<char[]> block(new char[capacity]);
    if (open > 0) std::memcpy(block.get(), block_ + piece_start_, open);
    block_ = block.get();
    blocks_.push_back(std::move(block));
    capacity_ = capacity;
    piece_start_ = 0;
    used_ = open;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t piece_start_ = 0;
};

// Takes the old file a line at a time and sorts each into the header (left
// behind), a block, text between blocks, or the kept section.
class OldNotes::Reader {
 public:
  explicit Reader(OldNotes& old) : old_(old), arena_(*old.arena_) {}

  void line(std::string_view line) {
    switch (state_) {
      case State::kFirst:
        state_ =
            line == format::kSeparatorLine ? State::kTitle : State::kForeign;
        break;
      case State::kTitle:
        state_ = line == format::kTitleLine ? State::kHeader : State::kForeign;
        break;
      case State::kHeaderSeparator:
        // An entry block before the size: no header of the tool's.
        if (equate_name(line, format::kEquateForms[0])) {
          state_ = State::kForeign;
          break;
        }
        state_ = State::kHeader;
        [[fallthrough]];
      case State::kHeader:
        if (starts_with(line, format::kSizeEquate)) {
          state_ = State::kAfterSize;
          start_text(&old_.text_before_blocks_);
        } else if (line == format::kSeparatorLine) {
          state_ = State::kHeaderSeparator;
        }
        break;
      case State::kAfterSize:
        state_ = State::kOutside;
        if (!line.empty()) outside(line);
        break;
      case State::kOutside:
        outside(line);
        break;
      case State::kCandidate:
        if (line == format::kSeparatorLine) {
          state_ = State::kSecondSeparator;
        } else {
          arena_.append_line(line);
        }
        break;
      case State::kSecondSeparator:
        second_separator(line);
        break;
      case State::kEquates:
        if (is_equate_of(line, format::kEquateForms[equate_form_],
                         old_.blocks_.back().name)) {
          if (++equate_form_ == std::size(format::kEquateForms)) {
            state_ = State::kAfterEquates;
          }
          break;
        }
        [[fallthrough]];
      case State::kAfterEquates:
        // The block's own empty line ends it.
        state_ = State::kOutside;
        if (!line.empty()) outside(line);
        break;
      case State::kSection:
        section(line);
        break;
      case State::kForeign:
        break;
    }
  }

  /// Closes what is open; false when the file is not the tool's.
  bool finish() {
    switch (state_) {
      case State::kFirst:
      case State::kTitle:
      case State::kHeader:
      case State::kHeaderSeparator:
      case State::kForeign:
        return false;
      case State::kSecondSeparator:
        arena_.append_line(format::kSeparatorLine);
        [[fallthrough]];
      case State::kCandidate:
        // Never closed into a block: its lines are text.
        text_->push_back(arena_.close());
        break;
      case State::kAfterSize:
      case State::kOutside:
        close_text();
        break;
      case State::kEquates:
      case State::kAfterEquates:
        break;
      case State::kSection:
        close_section_piece();
        break;
    }
    // What follows the last block closes the file: it stays at the end,
    // not with the entry that takes that block's place.
    if (!old_.blocks_.empty()) {
      std::swap(old_.text_at_end_, old_.blocks_.back().text_after);
    }
    return true;
  }

 private:
  enum class State {
    kFirst,            // the header's first separator line
    kTitle,            // the title line
    kHeader,           // the rest of the header, up to the size
    kHeaderSeparator,  // a separator line in the header
    kAfterSize,        // the empty line after the size
    kOutside,          // text between blocks
    kCandidate,        // after a separator line: a block's notes, perhaps
    kSecondSeparator,  // after a second one: the doorsos:: equate, perhaps
    kEquates,          // a block's tios:: and romfunc:: equates
    kAfterEquates,     // a block's empty line
    kSection,          // the kept section, to the end
    kForeign,          // not the tool's file
  };

  void start_text(TextPieces* text) {
    text_ = text;
    arena_.open();
    heading_lines_ = 0;
  }

  void close_text() {
    if (arena_.open_size() > 0) text_->push_back(arena_.close());
  }

  void outside(std::string_view line) {
    // The kept section's heading, whole, ends the text.
    if (line == format::kKeptNotesHeading[heading_lines_]) {
      if (heading_lines_ == 0) heading_start_ = arena_.open_size();
      if (++heading_lines_ == std::size(format::kKeptNotesHeading)) {
        arena_.cut_back(heading_start_);
        close_text();
        state_ = State::kSection;
        piece_ = &old_.kept_section_text_;
        arena_.open();
        return;
      }
      arena_.append_line(line);
      return;
    }
    if (heading_lines_ > 0) {
      heading_lines_ = 0;
      outside(line);  // may begin the heading anew
      return;
    }
    if (line == format::kSeparatorLine) {
      // A block begins here, or text does that looks like one. The piece
      // starts with the separator, so that a failed block is text whole.
      close_text();
      state_ = State::kCandidate;
      arena_.append_line(line);
      return;
    }
    arena_.append_line(line);
  }

  void second_separator(std::string_view line) {
    const std::optional<std::string_view> name =
        equate_name(line, format::kEquateForms[0]);
    if (!name) {
      // No block: its lines are text, and the second separator may begin
      // one of its own.
      text_->push_back(arena_.close());
      arena_.append_line(format::kSeparatorLine);
      state_ = State::kCandidate;
      line_in_candidate(line);
      return;
    }
    std::string_view notes = arena_.close();
    notes.remove_prefix(format::kSeparatorLine.size() + kLineEnd.size());
    Block block;
    block.name = arena_.keep(*name);
    block.notes = notes;
    block.has_notes = !is_fresh_template(notes, block.name);
    old_.add_block(std::move(block));
    state_ = State::kEquates;
    equate_form_ = 1;
    start_text(&old_.blocks_.back().text_after);
  }

  void line_in_candidate(std::string_view line) {
    if (line == format::kSeparatorLine) {
      state_ = State::kSecondSeparator;
    } else {
      arena_.append_line(line);
    }
  }

  void section(std::string_view line) {
    if (starts_with(line, format::kKeptNotesName)) {
      close_section_piece();
      KeptSet set;
      set.name = arena_.keep(line.substr(format::kKeptNotesName.size()));
      old_.add_kept_set(set);
      piece_ = nullptr;  // the set's notes follow
      arena_.open();
      return;
    }
    // Lines a person added among a set's notes are notes of the set.
    if (piece_ == nullptr && starts_with(line, format::kKeptNoteLine)) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
    arena_.append_line(line);
  }

  // Closes the section text, or the notes of the latest set.
  void close_section_piece() {
    if (piece_ != nullptr) {
      if (arena_.open_size() > 0) piece_->push_back(arena_.close());
    } else {
      old_.kept_.back().notes = arena_.close();
    }
  }

  OldNotes& old_;
  Arena& arena_;
  State state_ = State::kFirst;
  TextPieces* text_ = nullptr;   // where text between blocks goes now
  TextPieces* piece_ = nullptr;  // in the section: its text, or null in a set
  std::size_t heading_lines_ = 0;
  std::size_t heading_start_ = 0;
  std::size_t equate_form_ = 0;
};

OldNotes::OldNotes() : arena_(std::make_unique<Arena>()) {}
OldNotes::OldNotes(OldNotes&&) noexcept = default;
OldNotes& OldNotes::operator=(OldNotes&&) noexcept = default;
OldNotes::~OldNotes() = default;

std::optional<OldNotes> OldNotes::read(ByteSource& source) {
  OldNotes old;
  Reader reader(old);
  // A line may run across blocks: its start waits in `carried`. Small
  // blocks: what is kept is copied out, and the block's pages are reused.
  constexpr std::size_t kBlockSize = std::size_t{16} * 1024;
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  std::string carried;
  const auto take_line = [&reader](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.line(line);
  };
  for (;;) {
    const std::ptrdiff_t size = source.read(block.get(), kBlockSize);
    if (size <= 0) {
      old.read_failed_ = size < 0;
      break;
    }
    std::string_view bytes(block.get(), static_cast<std::size_t>(size));
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
      if (carried.empty()) {
        take_line(bytes.substr(0, end));
      } else {
        carried.append(bytes.substr(0, end));
        take_line(carried);
        carried.clear();
      }
      bytes.remove_prefix(end + 1);
    }
    carried.append(bytes);
  }
  // A last line without a line end is a line too.
  if (!carried.empty()) take_line(carried);
  if (!reader.finish()) return std::nullopt;
  return old;
}

std::optional<OldNotes> OldNotes::read(std::string_view bytes) {
  MemorySource source(bytes);
  return read(source);
}

namespace {

// Appends `item` to `items` and to the chain of its name, which runs from
// `first` through each item's next_of_name to `last`.
template <typename Item, typename Place>
void append_to_chain(std::deque<Item>& items, Item item, Place& first,
                     Place& last, Place none) {
  const auto index = static_cast<Place>(items.size());
  if (last == none) {
    first = index;
  } else {
    items[last].next_of_name = index;
  }
  last = index;
  items.push_back(std::move(item));
}

std::uint32_t hash_of(std::string_view name) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
}

}  // namespace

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

void OldNotes::add_block(Block block) {
  ByName& slots = by_name_[block.name];
  append_to_chain(blocks_, std::move(block), slots.next_block, slots.last_block,
                  kNone);
}

void OldNotes::add_kept_set(KeptSet set) {
  ByName& slots = by_name_[set.name];
  append_to_chain(kept_, set, slots.next_kept, slots.last_kept, kNone);
}

OldNotes::ForEntry OldNotes::take(std::string_view name) {
  ForEntry result;
  ByName* const found = by_name_.find(name);
  if (found == nullptr) return result;
  ByName& slots = *found;
  if (slots.next_block != kNone) {
    Block& block = blocks_[slots.next_block];
    slots.next_block = block.next_of_name;
    block.taken = true;
    result.text_after = &block.text_after;
    if (block.has_notes) result.notes = block.notes;
  } else if (slots.next_kept != kNone &&
             !holds_separator(kept_[slots.next_kept].notes)) {
    // Only an entry that had no block of its own has come back: one that
    // had its block, even an empty one, keeps it, so that a second run
    // changes nothing. Notes that hold a separator line would end a block
    // early; they stay where they are.
    KeptSet& kept = kept_[slots.next_kept];
    slots.next_kept = kept.next_of_name;
    kept.taken = true;
    result.notes = kept.notes;
  }
  if (result.notes) ++entries_given_notes_;
  return result;
}

TextPieces OldNotes::text_left_over() const {
  TextPieces text;
  for (const Block& block : blocks_) {
    if (!block.taken) {
      text.insert(text.end(), block.text_after.begin(), block.text_after.end());
    }
  }
  text.insert(text.end(), text_at_end_.begin(), text_at_end_.end());
  return text;
}

bool OldNotes::text_holds_separator() const {
  return holds_separator(text_before_blocks_) ||
         holds_separator(text_at_end_) || holds_separator(kept_section_text_) ||
         std::any_of(blocks_.begin(), blocks_.end(), [](const Block& block) {
           return holds_separator(block.text_after);
         });
}

std::vector<KeptNotes> OldNotes::all_notes() const {
  std::vector<KeptNotes> notes;
  for (const Block& block : blocks_) {
    if (block.has_notes) notes.push_back({block.name, block.notes});
  }
  for (const KeptSet& kept : kept_) notes.push_back({kept.name, kept.notes});
  return notes;
}

std::vector<KeptNotes> OldNotes::notes_left_over() const {
  std::vector<KeptNotes> left;
  for (const KeptSet& kept : kept_) {
    if (!kept.taken) left.push_back({kept.name, kept.notes});
  }
  for (const Block& block : blocks_) {
    if (!block.taken && block.has_notes) {
      left.push_back({block.name, block.notes});
    }
  }
  return left;
}

}  // namespace mkromcalls
