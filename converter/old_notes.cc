#include "old_notes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "include_format.h"
#include "include_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFile = 26;

// True when `line` is empty but for white space.
bool is_empty(std::string_view line) { return lines::trimmed(line).empty(); }

// True when `line` is the separator line, read by meaning; its comment, if
// any, goes into `comment`.
bool is_separator(std::string_view line, std::string_view& comment) {
  if (line == format::kSeparatorLine) {
    comment = {};
    return true;
  }
  // White space and a comment only make it longer.
  return line.size() > format::kSeparatorLine.size() &&
         lines::says(line, format::kSeparatorLine, comment);
}

bool is_separator(std::string_view line) {
  std::string_view comment;
  return is_separator(line, comment);
}

// True when `line` defines one of the tool's symbols; most lines are
// comments, and are told at their first byte.
bool defines_tool_symbol(std::string_view line) {
  if (line.empty() || line.front() == ';') return false;
  const std::string_view text = lines::trimmed(line);
  return !text.empty() && text.front() != ';' &&
         lines::defines_tool_symbol(text);
}

// Takes the first CR LF line off `lines`, without its line end.
std::string_view next_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end - 1);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// True when `line`, but for white space, is the concatenation of `parts`.
bool same_but_white_space(std::string_view line,
                          std::initializer_list<std::string_view> parts) {
  std::size_t at = 0;
  const auto skip = [&line, &at] {
    while (at < line.size() && lines::is_blank(line[at])) ++at;
  };
  for (const std::string_view part : parts) {
    for (const char byte : part) {
      if (lines::is_blank(byte)) continue;
      skip();
      if (at == line.size() || line[at] != byte) return false;
      ++at;
    }
  }
  skip();
  return at == line.size();
}

// True when `line` is the "; Function :" line the tool writes for `name`,
// but for white space; first taken as the tool wrote it, as most are.
bool is_fresh_function_line(std::string_view line, std::string_view name) {
  const bool as_written =
      line.size() == format::kFunctionStart.size() + name.size() +
                         format::kFunctionEnd.size() &&
      line.substr(0, format::kFunctionStart.size()) == format::kFunctionStart &&
      line.substr(format::kFunctionStart.size(), name.size()) == name &&
      line.substr(format::kFunctionStart.size() + name.size()) ==
          format::kFunctionEnd;
  return as_written || same_but_white_space(line, {format::kFunctionStart, name,
                                                   format::kFunctionEnd});
}

// The last byte of `text` that is not white space, or 0.
char last_non_blank(std::string_view text) {
  while (!text.empty() && lines::is_blank(text.back())) text.remove_suffix(1);
  return text.empty() ? '\0' : text.back();
}

// True when `line` is the template's line `expected` but for white space.
// Filled-in lines, most of those asked about, end otherwise.
bool is_template_line(std::string_view line, std::string_view expected) {
  return line == expected ||
         (last_non_blank(line) == last_non_blank(expected) &&
          lines::same_but_white_space(line, expected));
}

// The first byte in [at, end) that is kOne or kOther, or `end`: sixteen
// bytes at a time where the processor compares them so.
template <char kOne, char kOther>
const char* find_either(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(kOne);
  const __m128i other = _mm_set1_epi8(kOther);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, one), _mm_cmpeq_epi8(bytes, other)));
    if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (at < end && *at != kOne && *at != kOther) ++at;
  return at;
}

// The first LF or CR in [at, end), or `end`.
const char* find_line_end(const char* at, const char* end) {
  return find_either<'\n', '\r'>(at, end);
}

// The size of the name in `line` when it is an entry's first equate
// exactly as the tool writes it: the prefix, a name without white space,
// the pad, kEquateValue and one to eight upper-case hexadecimal digits, as
// the include file's reader takes it too; 0 when it is not.
std::size_t name_size_in_first_equate(std::string_view line) {
  constexpr format::EquateForm kForm = format::kEquateForms[0];
  constexpr std::string_view kValue = format::kEquateValue;
  constexpr std::size_t kMostDigits = 8;
  if (line.size() <= kForm.prefix.size() ||
      std::memcmp(line.data(), kForm.prefix.data(), kForm.prefix.size()) != 0) {
    return 0;
  }
  // The name runs to the first blank, the pad's.
  const char* const end = line.data() + line.size();
  const std::size_t at = static_cast<std::size_t>(
      find_either<' ', '\t'>(line.data() + kForm.prefix.size(), end) -
      line.data());
  const std::size_t name_size = at - kForm.prefix.size();
  const std::size_t digits_at = at + kForm.pad.size() + kValue.size();
  if (name_size == 0 || line.size() <= digits_at ||
      line.size() - digits_at > kMostDigits ||
      std::memcmp(line.data() + at, kForm.pad.data(), kForm.pad.size()) != 0 ||
      std::memcmp(line.data() + at + kForm.pad.size(), kValue.data(),
                  kValue.size()) != 0) {
    return 0;
  }
  for (std::size_t digit = digits_at; digit < line.size(); ++digit) {
    const char byte = line[digit];
    if (!((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F'))) {
      return 0;
    }
  }
  return name_size;
}

// True when `equate` is the equate of form kForm that the tool writes
// beside `first`, its first equate, whose name has `name_size` bytes: the
// same name and value between the form's prefix and pad.
template <std::size_t kForm>
bool beside_first_equate(std::string_view equate, std::string_view first,
                         std::size_t name_size) {
  constexpr format::EquateForm kFirst = format::kEquateForms[0];
  constexpr format::EquateForm kThis = format::kEquateForms[kForm];
  static_assert(kThis.prefix.size() + kThis.pad.size() ==
                kFirst.prefix.size() + kFirst.pad.size());
  if (equate.size() != first.size() ||
      std::memcmp(equate.data(), kThis.prefix.data(), kThis.prefix.size()) !=
          0) {
    return false;
  }
  if constexpr (kThis.prefix.size() == kFirst.prefix.size() &&
                kThis.pad == kFirst.pad) {
    // Only the prefix differs.
    return std::memcmp(equate.data() + kThis.prefix.size(),
                       first.data() + kFirst.prefix.size(),
                       first.size() - kFirst.prefix.size()) == 0;
  }
  const std::size_t value = kThis.prefix.size() + name_size + kThis.pad.size();
  return std::memcmp(equate.data() + kThis.prefix.size(),
                     first.data() + kFirst.prefix.size(), name_size) == 0 &&
         std::memcmp(equate.data() + kThis.prefix.size() + name_size,
                     kThis.pad.data(), kThis.pad.size()) == 0 &&
         std::memcmp(equate.data() + value, first.data() + value,
                     equate.size() - value) == 0;
}

// True when the CR LF lines `notes` are the ones the tool writes for `name`
// to be filled in, but for white space.
bool is_fresh_template(std::string_view notes, std::string_view name) {
  if (!is_fresh_function_line(next_line(notes), name)) return false;
  for (const std::string_view expected : format::kNoteTemplateTail) {
    if (notes.empty() || !is_template_line(next_line(notes), expected)) {
      return false;
    }
  }
  return notes.empty();
}

// True when `test` holds for one of the CR LF lines `text`.
template <typename Test>
bool any_line(std::string_view text, Test test) {
  while (!text.empty()) {
    if (test(next_line(text))) return true;
  }
  return false;
}

// True when one of the CR LF lines `text` is a separator line.
bool holds_separator(std::string_view text) {
  return any_line(text,
                  [](std::string_view line) { return is_separator(line); });
}

// True when one of the CR LF lines of `text` is a separator line or opens
// the kept section's heading.
bool holds_marker(const TextPieces& text) {
  return std::any_of(text.begin(), text.end(), [](std::string_view piece) {
    return any_line(piece, [](std::string_view line) {
      std::string_view comment;
      return is_separator(line) ||
             lines::says(line, format::kKeptNotesHeading[0], comment);
    });
  });
}

}  // namespace

// Text that stays where it is put: pieces of CR LF lines built one line at
// a time, in chunks of memory that never move. One piece is open at a time.
//
// What only a block's own notes and name are made of may go once every
// block up to it has been taken in order and written: a chunk that holds
// nothing else is then made over to new pieces, so that reading a file
// whose entries come in order holds a few chunks, not all its notes.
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

  /// Appends `line`, made a comment when it defines one of the tool's
  /// symbols: what the old file carries over never defines them again.
  void append_kept_line(std::string_view line) {
    if (!line.empty() && line.front() != ';' && defines_tool_symbol(line)) {
      const std::size_t mark = format::kRetiredLine.size();
      if (used_ + mark > capacity_) grow(mark + line.size() + kLineEnd.size());
      std::memcpy(block_ + used_, format::kRetiredLine.data(), mark);
      used_ += mark;
    }
    append_line(line);
  }

  /// Appends lines that already end in CR LF.
  void append_text(std::string_view text) {
    if (used_ + text.size() > capacity_) grow(text.size());
    std::memcpy(block_ + used_, text.data(), text.size());
    used_ += text.size();
  }

  /// How much the open piece holds, for `cut_back`.
  std::size_t open_size() const { return used_ - piece_start_; }
  void cut_back(std::size_t size) { used_ = piece_start_ + size; }

  /// Closes the open piece, which stays as long as the arena.
  std::string_view close() {
    pin_chunk();
    return close_piece();
  }

  /// Closes the open piece as the notes of the block at `block`.
  std::string_view close_for_block(Place block) {
    note_block(block);
    return close_piece();
  }

  /// The lines of the open piece so far.
  std::string_view open_piece() const {
    return {block_ + piece_start_, used_ - piece_start_};
  }

  /// Gives back the room of `piece`, the piece closed last, while no other
  /// piece holds lines.
  void release(std::string_view piece) {
    used_ = static_cast<std::size_t>(piece.data() - block_);
    piece_start_ = used_;
  }

  /// A copy of `bytes` that stays; only while no piece holds lines.
  std::string_view keep(std::string_view bytes) {
    const std::string_view copy = copy_in(bytes);
    pin_chunk();
    return copy;
  }

  /// The same, as part of the notes or name of the block at `block`.
  std::string_view keep_for_block(std::string_view bytes, Place block) {
    const std::string_view copy = copy_in(bytes);
    note_block(block);
    return copy;
  }

  /// Makes over to new pieces the chunks, but the one in use, that hold
  /// only the notes and names of blocks before `block`.
  void reuse_chunks_before(Place block) {
    // Blocks are read in order, so the chunks left behind hold later and
    // later blocks.
    while (!left_.empty()) {
      const std::size_t at = left_.front();
      if (!chunks_[at].pinned) {
        if (chunks_[at].last_block >= block) return;
        free_.push_back(at);
      }
      left_.pop_front();
    }
  }

 private:
  // One page: while entries take their blocks in order, two or three
  // chunks serve a whole file.
  static constexpr std::size_t kChunkSize = std::size_t{4} * 1024;

  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    bool pinned = false;   // holds something that stays
    Place last_block = 0;  // the last block whose notes or name it holds
  };

  std::string_view close_piece() {
    const std::string_view piece = open_piece();
    piece_start_ = used_;
    return piece;
  }

  std::string_view copy_in(std::string_view bytes) {
    if (used_ + bytes.size() > capacity_) grow(bytes.size());
    std::memcpy(block_ + used_, bytes.data(), bytes.size());
    const std::string_view copy(block_ + used_, bytes.size());
    used_ += bytes.size();
    piece_start_ = used_;
    return copy;
  }

  void pin_chunk() {
    if (current_ < chunks_.size()) chunks_[current_].pinned = true;
  }

  void note_block(Place block) {
    if (current_ < chunks_.size()) {
      chunks_[current_].last_block =
          std::max(chunks_[current_].last_block, block);
    }
  }

  // Another chunk, big enough for the open piece and `more` bytes: one
  // made over if there is one, else a new one; the open piece moves to it.
  void grow(std::size_t more) {
    const std::size_t open = used_ - piece_start_;
    const std::size_t needed = open + more;
    std::size_t next = chunks_.size();
    for (std::size_t at = 0; at < free_.size(); ++at) {
      if (chunks_[free_[at]].capacity >= needed) {
        next = free_[at];
        free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
    }
    if (next == chunks_.size()) {
      Chunk chunk;
      chunk.capacity = std::max(kChunkSize, 2 * needed);
      chunk.bytes.reset(new char[chunk.capacity]);
      chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_[next];
    chunk.pinned = false;
    chunk.last_block = 0;
    if (open > 0) std::memcpy(chunk.bytes.get(), block_ + piece_start_, open);
    if (current_ < chunks_.size()) left_.push_back(current_);
    current_ = next;
    block_ = chunk.bytes.get();
    capacity_ = chunk.capacity;
    piece_start_ = 0;
    used_ = open;
  }

  std::vector<Chunk> chunks_;
  std::vector<std::size_t> free_;  // places in chunks_ made over
  std::deque<std::size_t> left_;   // those left behind, oldest first
  std::size_t current_ = static_cast<std::size_t>(-1);
  char* block_ = nullptr;  // the chunk in use
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t piece_start_ = 0;
};

// Takes the old file a line at a time and sorts each into the header (left
// behind, but for what a person added to it), a block, text between
// blocks, or the kept section.
class OldNotes::Reader {
 public:
  explicit Reader(OldNotes& old) : old_(old), arena_(*old.arena_) {
    // What a person added to the header goes first, before the text after
    // the header: both stand after the new header.
    start_text(kTextBeforeBlocks);
  }

  void line(std::string_view line) {
    switch (state_) {
      case State::kBeforeHeader:
        before_header(line);
        break;
      case State::kTitle:
        title(line);
        break;
      case State::kHeader:
        header(line);
        break;
      case State::kAfterSize:
        // The header's own empty line closes it.
        state_ = State::kOutside;
        if (!is_empty(line)) outside(line);
        break;
      case State::kOutside:
        outside(line);
        break;
      case State::kCandidate:
        line_in_candidate(line);
        break;
      case State::kSecondSeparator:
        second_separator(line);
        break;
      case State::kEquates:
        equates(line);
        break;
      case State::kSection:
        section(line);
        break;
      case State::kForeign:
        break;
    }
  }

  /// Takes the entry blocks that stand whole from `at`, the start of a
  /// line, up to `end`, in the shape the tool gives them, as `line` would
  /// take their lines, in fewer steps, until `has_enough`; returns where it
  /// stopped. Most of a file is such blocks.
  const char* whole_blocks(const char* at, const char* end) {
    if (state_ != State::kOutside || heading_lines_ != 0) return at;
    while (!has_enough()) {
      const char* const next = whole_block(at, end);
      if (next == nullptr) break;
      at = next;
    }
    return at;
  }

  /// True once the file is known not to be the tool's.
  bool is_foreign() const { return state_ == State::kForeign; }

  /// Asks for lines until `count` blocks have been read; any number for
  /// the whole file.
  void want_blocks(Place count) { blocks_wanted_ = count; }

  /// True once the blocks asked for have been read, or the file is known
  /// not to be the tool's: then no line changes anything.
  bool has_enough() const {
    return old_.block_count() >= blocks_wanted_ || state_ == State::kForeign;
  }

  /// Closes what is open; false when the file is not the tool's.
  bool finish() {
    switch (state_) {
      case State::kBeforeHeader:
      case State::kTitle:
      case State::kHeader:
      case State::kForeign:
        return false;
      case State::kSecondSeparator:
        // No equates came: a block only by its Function line.
        if (block_by_function_line()) break;
        fail_candidate();
        arena_.append_kept_line(second_separator());
        close_text();
        break;
      case State::kCandidate:  // never closed into a block: its lines are text
      case State::kAfterSize:
      case State::kOutside:
      case State::kEquates:
        close_text();
        break;
      case State::kSection:
        close_section_piece();
        break;
    }
    keep_comments_with_notes();
    // What follows the last block closes the file: it stays at the end,
    // not with the entry that takes that block's place.
    if (!old_.blocks_.empty() && old_.blocks_.back().text_after != kNone) {
      std::swap(old_.text_at_end_, old_.texts_[old_.blocks_.back().text_after]);
    }
    return true;
  }

 private:
  enum class State {
    kBeforeHeader,     // comment and empty lines before the header
    kTitle,            // the title line, after the header's first separator
    kHeader,           // the rest of the header, up to the size
    kAfterSize,        // the empty line after the size
    kOutside,          // text between blocks
    kCandidate,        // after a separator line: a block's notes, perhaps
    kSecondSeparator,  // after a second one: an equate, perhaps
    kEquates,          // a block's further equates and its empty line
    kSection,          // the kept section, to the end
    kForeign,          // not the tool's file
  };

  // Where text between blocks goes now: the text before the blocks, or
  // the text after a block (made when its first line comes).
  static constexpr Place kTextBeforeBlocks = kNone;

  // Takes the block at `at` if it stands whole before `end` as the tool
  // wrote it, CR LF lines with its separators and equates untouched,
  // holding between its separators only empty lines and comment lines that
  // cannot be separators; returns where the line after it starts. Then it
  // is read as its lines would be one by one: the notes kept but for the
  // fresh template, no comments, no text. Otherwise takes nothing and
  // returns null, and the block is read line by line.
  const char* whole_block(const char* at, const char* const end) {
    const auto take_line = [&at, end](std::string_view& line) {
      const char* const stop = find_line_end(at, end);
      if (end - stop < 2 || stop[0] != '\r' || stop[1] != '\n') return false;
      line = {at, static_cast<std::size_t>(stop - at)};
      at = stop + 2;
      return true;
    };
    std::string_view line;
    if (!take_line(line) || line != format::kSeparatorLine) return nullptr;
    const char* const notes_start = at;
    // How many lines have followed the fresh template, while they do.
    std::size_t template_lines = 0;
    bool follows_template = true;
    std::string_view function_line;
    for (;;) {
      if (!take_line(line)) return nullptr;
      if (line == format::kSeparatorLine) break;
      // Neither a separator, nor a definition to retire.
      if (!line.empty() &&
          (line[0] != ';' || (line.size() > 1 && line[1] == '-'))) {
        return nullptr;
      }
      if (!follows_template) continue;
      if (template_lines == 0) {
        function_line = line;
      } else if (template_lines > std::size(format::kNoteTemplateTail) ||
                 !is_template_line(
                     line, format::kNoteTemplateTail[template_lines - 1])) {
        follows_template = false;
      }
      ++template_lines;
    }
    const std::string_view notes(
        notes_start, static_cast<std::size_t>(line.data() - notes_start));

    // The three equates of one name, the first as the tool writes it, the
    // others the same but for their prefix and pad; then the empty line.
    std::string_view first_equate;
    std::string_view second_equate;
    std::string_view third_equate;
    if (!take_line(first_equate) || !take_line(second_equate) ||
        !take_line(third_equate)) {
      return nullptr;
    }
    const std::size_t name_size = name_size_in_first_equate(first_equate);
    if (name_size == 0 ||
        !beside_first_equate<1>(second_equate, first_equate, name_size) ||
        !beside_first_equate<2>(third_equate, first_equate, name_size)) {
      return nullptr;
    }
    const std::string_view name =
        first_equate.substr(format::kEquateForms[0].prefix.size(), name_size);
    if (!take_line(line) || !line.empty()) return nullptr;

    close_text();
    const Place place = old_.block_count();
    Block block;
    block.has_notes =
        !follows_template ||
        template_lines != 1 + std::size(format::kNoteTemplateTail) ||
        !is_fresh_function_line(function_line, name);
    if (block.has_notes) block.notes = arena_.keep_for_block(notes, place);
    block.name = name_of(block, name, place);
    old_.add_block(block);
    start_text(place);
    return at;
  }

  // Where the name of `block`, at `place`, is kept: mostly it stands in
  // the notes' Function line already.
  std::string_view name_of(const Block& block, std::string_view name,
                           Place place) {
    const std::string_view notes = block.notes;
    constexpr std::string_view kStart = format::kFunctionStart;
    if (block.has_notes && notes.size() >= kStart.size() + name.size() &&
        std::memcmp(notes.data(), kStart.data(), kStart.size()) == 0 &&
        std::memcmp(notes.data() + kStart.size(), name.data(), name.size()) ==
            0) {
      return notes.substr(kStart.size(), name.size());
    }
    return arena_.keep_for_block(name, place);
  }

  void start_text(Place block) {
    text_block_ = block;
    arena_.open();
    heading_lines_ = 0;
  }

  TextPieces& text() {
    if (text_block_ == kTextBeforeBlocks) return old_.text_before_blocks_;
    Block& block = old_.block_at(text_block_);
    if (block.text_after == kNone) {
      block.text_after = static_cast<Place>(old_.texts_.size());
      old_.texts_.emplace_back();
    }
    return old_.texts_[block.text_after];
  }

  void close_text() {
    if (arena_.open_size() > 0) text().push_back(arena_.close());
  }

  // A comment a person put on one of the header's own lines stays, as a
  // line of theirs.
  void keep_comment(std::string_view comment) {
    if (!comment.empty()) arena_.append_kept_line(comment);
  }

  void before_header(std::string_view line) {
    std::string_view comment;
    if (is_separator(line, comment)) {
      keep_comment(comment);
      state_ = State::kTitle;
    } else if (is_empty(line) || lines::trimmed(line).front() == ';') {
      arena_.append_kept_line(line);
    } else {
      state_ = State::kForeign;
    }
  }

  void title(std::string_view line) {
    std::string_view comment;
    if (!lines::says(line, format::kTitleLine, comment)) {
      state_ = State::kForeign;
      return;
    }
    keep_comment(comment);
    state_ = State::kHeader;
  }

  void header(std::string_view line) {
    if (const auto size = lines::read_size_equate(line)) {
      keep_comment(size->comment);
      state_ = State::kAfterSize;
      return;
    }
    // An entry block before the size: no header of the tool's.
    const bool after_separator = header_separator_;
    header_separator_ = false;
    if (after_separator && lines::read_equate(line)) {
      state_ = State::kForeign;
      return;
    }
    if (is_empty(line)) return;
    std::string_view comment;
    if (is_separator(line, comment)) {
      header_separator_ = true;
      keep_comment(comment);
      return;
    }
    if (lines::says(line, format::kCreditLine, comment)) {
      keep_comment(comment);
      return;
    }
    for (const std::string_view fixed : format::kHeaderLines) {
      if (lines::says(line, fixed, comment)) {
        keep_comment(comment);
        return;
      }
    }
    arena_.append_kept_line(line);  // a line of the person's own
  }

  void outside(std::string_view line) {
    // The kept section's heading, whole, ends the text.
    std::string_view comment;
    if (lines::says(line, format::kKeptNotesHeading[heading_lines_], comment) &&
        comment.empty()) {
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
    if (is_separator(line, comment)) {
      close_text();
      start_candidate(line, comment);
      return;
    }
    arena_.append_kept_line(line);
  }

  // A block begins here, or text does that looks like one. The piece
  // starts with the separator as it stands, so that a failed block is text
  // whole; the block's notes start after it, or at a comment on it.
  void start_candidate(std::string_view separator, std::string_view comment) {
    state_ = State::kCandidate;
    arena_.append_line(separator);
    notes_start_ =
        comment.empty()
            ? separator.size() + kLineEnd.size()
            : static_cast<std::size_t>(comment.data() - separator.data());
    opening_comment_is_separator_ = !comment.empty() && is_separator(comment);
  }

  void line_in_candidate(std::string_view line) {
    std::string_view comment;
    if (!is_separator(line, comment)) {
      arena_.append_kept_line(line);
      return;
    }
    // The second separator: a block, if an equate follows. A comment on it
    // is the last line of the notes.
    state_ = State::kSecondSeparator;
    // Nearly always it stands as the tool wrote it, and needs no copy.
    second_separator_as_written_ = line == format::kSeparatorLine;
    if (!second_separator_as_written_) second_separator_.assign(line);
    notes_end_ = arena_.open_size();
    if (comment.empty()) return;
    if (is_separator(comment)) {
      arena_.append_line(std::string(format::kRetiredLine) +
                         std::string(comment));
    } else {
      arena_.append_line(comment);
    }
  }

  void second_separator(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      make_block(equate->name);
      if (!equate->comment.empty()) add_comment(*equate);
      state_ = State::kEquates;
      return;
    }
    // All three equates deleted: the Function line still names the block.
    if (block_by_function_line()) {
      equates(line);
      return;
    }
    fail_candidate();
    // The second separator may begin a block of its own.
    std::string_view comment;
    const std::string_view separator = second_separator();
    is_separator(separator, comment);
    start_candidate(separator, comment);
    line_in_candidate(line);
  }

  // The candidate's lines, up to its second separator, are text; the
  // piece is closed.
  void fail_candidate() {
    arena_.cut_back(notes_end_);
    text().push_back(arena_.close());
    state_ = State::kOutside;
  }

  bool block_by_function_line() {
    std::string_view notes = arena_.open_piece().substr(notes_start_);
    const std::optional<std::string_view> name =
        lines::function_name(next_line(notes));
    if (!name) return false;
    // The name lies in the open piece, whose room make_block may reuse.
    make_block(std::string(*name));
    state_ = State::kEquates;
    return true;
  }

  void make_block(std::string_view name) {
    const Place place = old_.block_count();
    const std::string_view piece = arena_.close_for_block(place);
    std::string_view notes = piece.substr(notes_start_);
    // A comment on a separator becomes a line of the notes; one that is a
    // separator line itself would end the block there when the new file is
    // read, so it stays a comment (see line_in_candidate for the closing
    // one).
    if (opening_comment_is_separator_) {
      notes = arena_.keep_for_block(
          std::string(format::kRetiredLine) + std::string(notes), place);
    }
    Block block;
    block.has_notes = !is_fresh_template(notes, name);
    if (block.has_notes) {
      block.notes = notes;
    } else {
      // A fresh template holds nothing to keep: its room is reused.
      arena_.release(piece);
    }
    block.name = name_of(block, name, place);
    old_.add_block(block);
    start_text(place);
  }

  void equates(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      if (!equate->comment.empty()) add_comment(*equate);
      return;
    }
    // The block's own empty line ends it.
    state_ = State::kOutside;
    if (!is_empty(line)) outside(line);
  }

  // A comment on one of a block's equates goes on the new line of the same
  // prefix; a second one for the same prefix joins the first.
  void add_comment(const lines::Equate& equate) {
    Block& block = old_.blocks_.back();
    if (block.comments == kNone) {
      block.comments = static_cast<Place>(old_.comments_.size());
      old_.comments_.emplace_back();
    }
    std::string_view& comment =
        old_.comments_[block.comments].comments[equate.form];
    if (comment.empty()) {
      comment = arena_.keep(equate.comment);
    } else {
      comment =
          arena_.keep(std::string(comment) + " " + std::string(equate.comment));
    }
  }

  // For each block with comments on its equates: its notes (or the fresh
  // template) and the comments as lines of their own, to be kept should its
  // entry have gone.
  void keep_comments_with_notes() {
    for (const Block& block : old_.blocks_) {
      // A block taken is written; its notes may have gone.
      if (block.comments == kNone || block.taken) continue;
      Commented& commented = old_.comments_[block.comments];
      arena_.open();
      if (block.has_notes) {
        arena_.append_text(block.notes);
      } else {
        arena_.append_line(std::string(format::kFunctionStart) +
                           std::string(block.name) +
                           std::string(format::kFunctionEnd));
        for (const std::string_view line : format::kNoteTemplateTail) {
          arena_.append_line(line);
        }
      }
      for (const std::string_view comment : commented.comments) {
        if (!comment.empty()) arena_.append_line(comment);
      }
      commented.kept = arena_.close();
    }
  }

  void section(std::string_view line) {
    const std::string_view text = lines::trimmed(line);
    if (text.substr(0, 2) == format::kKeptNotesName.substr(0, 2) &&
        !lines::trimmed(text.substr(2)).empty()) {
      close_section_piece();
      KeptSet set;
      set.name = arena_.keep(lines::trimmed(text.substr(2)));
      old_.add_kept_set(set);
      piece_ = nullptr;  // the set's notes follow
      arena_.open();
      return;
    }
    // Lines a person added among a set's notes are notes of the set.
    if (piece_ == nullptr &&
        line.substr(0, format::kKeptNoteLine.size()) == format::kKeptNoteLine) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
    arena_.append_kept_line(line);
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
  Place blocks_wanted_ = 0;
  State state_ = State::kBeforeHeader;
  Place text_block_ = kTextBeforeBlocks;
  TextPieces* piece_ = nullptr;  // in the section: its text, or null in a set
  std::size_t heading_lines_ = 0;
  std::size_t heading_start_ = 0;
  std::size_t notes_start_ = 0;  // in the candidate's piece
  std::size_t notes_end_ = 0;    // the same, before a closing comment
  // The comment on the opening separator is a separator line too.
  bool opening_comment_is_separator_ = false;
  // The second separator as it stood, while a block is not sure.
  std::string_view second_separator() const {
    return second_separator_as_written_ ? format::kSeparatorLine
                                        : std::string_view(second_separator_);
  }
  std::string second_separator_;
  bool second_separator_as_written_ = false;
  bool header_separator_ = false;  // the last header line was a separator
};

OldNotes::OldNotes() : arena_(std::make_unique<Arena>()) {}

namespace {

// Cuts the bytes of a file into lines, whichever of CR LF, LF and CR ends
// them, and hands each to `taker.line` without its line end, until
// `taker.has_enough`; where a line starts in the bytes at hand,
// `taker.whole_blocks` may first take several entry blocks at once. A line
// may run across read blocks: its start waits in `carried`, and a CR that
// ends a read block may be the first half of a CR LF.
template <typename Taker>
class LineCutter {
 public:
  explicit LineCutter(Taker& taker) : taker_(taker) {}

  /// Cuts lines from `bytes` until the taker has enough; returns the bytes
  /// not cut yet, which start a line. Once all are cut the last line may be
  /// unfinished: it waits for the next bytes.
  std::string_view bytes(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (after_carriage_return_ && at < end && *at == '\n') ++at;
    after_carriage_return_ = false;
    while (!taker_.has_enough()) {
      if (!first_ && carried_.empty()) {
        at = taker_.whole_blocks(at, end);
        if (taker_.has_enough()) break;
      }
      const char* const stop = find_line_end(at, end);
      if (stop == end) {
        carried_.append(at, end);
        return {};
      }
      if (carried_.empty()) {
        line({at, static_cast<std::size_t>(stop - at)});
      } else {
        carried_.append(at, stop);
        line(carried_);
        carried_.clear();
      }
      at = stop + 1;
      if (*stop == '\r') {
        if (at == end) {
          after_carriage_return_ = true;
        } else if (*at == '\n') {
          ++at;
        }
      }
    }
    return {at, static_cast<std::size_t>(end - at)};
  }

  void finish() {
    // A DOS end-of-file byte closes the file; a last line without a line
    // end is a line too.
    if (!carried_.empty() && carried_.back() == kEndOfFile) carried_.pop_back();
    if (!carried_.empty()) line(carried_);
  }

 private:
  void line(std::string_view line) {
    // A byte-order mark may open the file.
    if (first_) {
      first_ = false;
      if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        line.remove_prefix(kByteOrderMark.size());
      }
    }
    taker_.line(line);
  }

  Taker& taker_;
  std::string carried_;
  bool first_ = true;
  bool after_carriage_return_ = false;
};

}  // namespace

// Where the file stands while it is not read to its end.
struct OldNotes::Reading {
  Reading(OldNotes& old, ByteSource& from)
      : source(from),
        block(new char[kBlockSize]),
        reader(old),
        cutter(reader) {}

  // Small blocks: what is kept is copied out, and the block's pages are
  // reused.
  static constexpr std::size_t kBlockSize = std::size_t{16} * 1024;

  std::unique_ptr<MemorySource> owned_source;  // for bytes in memory
  ByteSource& source;
  const std::unique_ptr<char[]> block;
  std::string_view unread;  // what the last read gave and is not cut yet
  Reader reader;
  LineCutter<Reader> cutter;
};

OldNotes::~OldNotes() = default;

std::unique_ptr<OldNotes> OldNotes::read(ByteSource& source) {
  return begin_reading(source, nullptr);
}

std::unique_ptr<OldNotes> OldNotes::read(std::string_view bytes) {
  auto source = std::make_unique<MemorySource>(bytes);
  ByteSource& from = *source;
  return begin_reading(from, std::move(source));
}

std::unique_ptr<OldNotes> OldNotes::begin_reading(
    ByteSource& source, std::unique_ptr<MemorySource> owned_source) {
  std::unique_ptr<OldNotes> old(new OldNotes());
  old->reading_ = std::make_unique<Reading>(*old, source);
  old->reading_->owned_source = std::move(owned_source);
  // Up to the first block, the text before it is whole.
  old->read_blocks(1);
  // A header cut short by a failed read is no sign of someone else's file.
  if (old->foreign_ && !old->read_failed_) return nullptr;
  return old;
}

void OldNotes::read_blocks(Place count) {
  if (reading_ == nullptr) return;
  Reading& reading = *reading_;
  reading.reader.want_blocks(count);
  while (!reading.reader.has_enough()) {
    if (reading.unread.empty()) {
      const std::ptrdiff_t size =
          reading.source.read(reading.block.get(), Reading::kBlockSize);
      if (size <= 0) {
        read_failed_ = size < 0;
        reading.cutter.finish();
        foreign_ = !reading.reader.finish();
        reading_.reset();
        return;
      }
      reading.unread = {reading.block.get(), static_cast<std::size_t>(size)};
    }
    reading.unread = reading.cutter.bytes(reading.unread);
  }
  // Not the tool's: nothing more is read.
  if (reading.reader.is_foreign()) foreign_ = true;
}

void OldNotes::read_to_end() { read_blocks(static_cast<Place>(-1)); }

void OldNotes::let_go_before(Place place) {
  while (!blocks_.empty() && first_block_ < place) {
    blocks_.pop_front();
    ++first_block_;
  }
  arena_->reuse_chunks_before(place);
}

namespace {

// Adds the item at `index` to the chain of its name, which runs from
// `first` through each item's next_of_name to `last`; `item_at` finds an
// item by its place.
template <typename ItemAt, typename Place>
void append_to_chain(ItemAt item_at, Place index, Place& first, Place& last,
                     Place none) {
  if (last == none) {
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

void OldNotes::add_block(Block block) { blocks_.push_back(block); }

void OldNotes::add_kept_set(KeptSet set) { kept_.push_back(set); }

void OldNotes::index_by_name() {
  indexed_ = true;
  const auto block = [this](Place place) -> Block& { return block_at(place); };
  for (Place at = next_in_order_; at < block_count(); ++at) {
    ByName& slots = by_name_[block_at(at).name];
    append_to_chain(block, at, slots.next_block, slots.last_block, kNone);
  }
  const auto kept = [this](Place place) -> KeptSet& { return kept_[place]; };
  for (Place at = 0; at < kept_.size(); ++at) {
    ByName& slots = by_name_[kept_[at].name];
    append_to_chain(kept, at, slots.next_kept, slots.last_kept, kNone);
  }
}

OldNotes::ForEntry OldNotes::take(std::string_view name) {
  ForEntry result;
  Block* block = nullptr;
  if (!indexed_) {
    // The entries before this one are written: the blocks they took may
    // go. The block after the next one must have begun, so that the text
    // after the next one is whole (and known not to close the file).
    let_go_before(next_in_order_);
    read_blocks(next_in_order_ + 2);
  }
  if (!indexed_ && next_in_order_ < block_count() &&
      block_at(next_in_order_).name == name) {
    // Nearly always the entries come in the order of the old blocks, and
    // every block before the next one in order has been taken: that one is
    // the first of its name that is left, found without an index.
    block = &block_at(next_in_order_++);
  } else {
    if (!indexed_) {
      read_to_end();
      index_by_name();
    }
    ByName* const found = by_name_.find(name);
    if (found == nullptr) return result;
    ByName& slots = *found;
    if (slots.next_block != kNone) {
      block = &block_at(slots.next_block);
      slots.next_block = block->next_of_name;
    } else if (slots.next_kept != kNone &&
               !holds_separator(kept_[slots.next_kept].notes)) {
      // Only an entry that had no block of its own has come back: one that
      // had its block, even an empty one, keeps it, so that a second run
      // changes nothing. Notes that hold a separator line would end a
      // block early; they stay where they are.
      KeptSet& kept = kept_[slots.next_kept];
      slots.next_kept = kept.next_of_name;
      kept.taken = true;
      result.notes.lines = kept.notes;
    }
  }
  if (block != nullptr) {
    block->taken = true;
    if (block->text_after != kNone) {
      result.text_after = &texts_[block->text_after];
    }
    if (block->has_notes) result.notes.lines = block->notes;
    if (block->comments != kNone) {
      result.notes.comments = comments_[block->comments].comments;
    }
  }
  if (result.notes.lines) ++entries_given_notes_;
  return result;
}

TextPieces OldNotes::text_left_over() {
  read_to_end();
  TextPieces text;
  for (const Block& block : blocks_) {
    if (!block.taken && block.text_after != kNone) {
      const TextPieces& after = texts_[block.text_after];
      text.insert(text.end(), after.begin(), after.end());
    }
  }
  text.insert(text.end(), text_at_end_.begin(), text_at_end_.end());
  return text;
}

const TextPieces& OldNotes::kept_section_text() {
  read_to_end();
  return kept_section_text_;
}

bool OldNotes::text_holds_markers() {
  read_to_end();
  return holds_marker(text_before_blocks_) || holds_marker(text_at_end_) ||
         holds_marker(kept_section_text_) ||
         std::any_of(texts_.begin(), texts_.end(),
                     [](const TextPieces& text) { return holds_marker(text); });
}

std::vector<KeptNotes> OldNotes::notes_left_over() {
  read_to_end();
  std::vector<KeptNotes> left;
  for (const KeptSet& kept : kept_) {
    if (!kept.taken) left.push_back({kept.name, kept.notes});
  }
  for (const Block& block : blocks_) {
    if (block.taken) continue;
    if (block.comments != kNone) {
      left.push_back({block.name, comments_[block.comments].kept});
    } else if (block.has_notes) {
      left.push_back({block.name, block.notes});
    }
  }
  return left;
}

}  // namespace mkromcalls
