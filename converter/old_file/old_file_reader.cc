#include "old_file/old_file_reader.h"

#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "format/include_format.h"
#include "format/include_lines.h"
#include "old_file/block_equates.h"
#include "old_file/line_cutter.h"
#include "old_file/old_header_reader.h"
#include "old_file/old_kept_section_reader.h"
#include "old_file/persons_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

constexpr std::size_t kLineEndSize = 2;  // CR LF

}  // namespace

namespace {

// True when `line` is the separator line as the tool writes it, but for
// `addition` after it.
bool separator_as_written(std::string_view line, std::string_view addition) {
  return line.size() == format::kSeparatorLine.size() + addition.size() &&
         line.substr(0, format::kSeparatorLine.size()) ==
             format::kSeparatorLine;
}

}  // namespace

// Takes the old file a line at a time and sorts each into its parts: the
// header, a block, text between blocks, or the kept section, the first and
// the last in rooms of their own.
class OldFileReader::LineSorter {
 public:
  LineSorter(OldFileParts& parts, NotesArena& arena)
      : parts_(parts),
        arena_(arena),
        persons_lines_(parts),
        header_(parts, arena, persons_lines_),
        heading_(parts, arena, persons_lines_),
        section_(parts, arena, persons_lines_) {
    // The lines before the header are the first piece.
    arena_.open();
  }

  void line(std::string_view line) {
    switch (state_) {
      case State::kHeader:
        switch (header_.line(line)) {
          case OldHeaderReader::Step::kMore:
            break;
          case OldHeaderReader::Step::kDone:
            state_ = State::kAfterSize;
            break;
          case OldHeaderReader::Step::kForeign:
            state_ = State::kForeign;
            break;
        }
        break;
      case State::kAfterSize:
        // The header's own empty line closes it; a line of a person's in
        // its place stands right after the size equate.
        state_ = State::kOutside;
        if (!lines::is_empty(line)) {
          parts_.text_before_blocks_right_after = true;
          outside(line);
        }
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
        section_.line(line);
        break;
      case State::kForeign:
        break;
    }
  }

  /// Takes the entry blocks that stand whole from `at`, the start of a
  /// line, up to `end`, in the shape the tool gives them, as `line` would
  /// take their lines, until `has_enough`; returns where it stopped. Most
  /// of a file is such blocks.
  const char* whole_lines(const char* at, const char* end) {
    if (state_ != State::kOutside || heading_.reading()) return at;
    WholeBlock block;
    while (!has_enough() && whole_block_at(at, end, block)) {
      take(block);
      at = block.end;
    }
    return at;
  }

  /// True once the file is known not to be the tool's.
  bool is_foreign() const { return state_ == State::kForeign; }

  /// Asks for lines until `count` blocks have been read; any number for
  /// the whole file.
  void want_blocks(BlockPlace count) { blocks_wanted_ = count; }

  /// True once the blocks asked for have been read, or the file is known
  /// not to be the tool's: then no line changes anything.
  bool has_enough() const {
    return parts_.block_count() >= blocks_wanted_ || state_ == State::kForeign;
  }

  /// Closes what is open; false when the file is not the tool's.
  bool finish() {
    // Lines held to see whether more of a block follows: none does.
    if (state_ == State::kSecondSeparator) read_after_closing(nullptr);
    if (state_ == State::kEquates) read_after_equates(nullptr);
    switch (state_) {
      case State::kHeader:
      case State::kForeign:
        return false;
      case State::kSecondSeparator:
        // No equates came: a block only by its Function line.
        if (block_by_function_line()) {
          make_block();
          break;
        }
        fail_candidate();
        persons_lines_.keep(second_separator(), arena_);
        close_text();
        break;
      case State::kEquates:
        end_equates(nullptr);
        close_text();
        break;
      case State::kCandidate:  // never closed into a block: its lines are text
      case State::kAfterSize:
      case State::kOutside:
        close_text();
        break;
      case State::kSection:
        section_.finish();
        break;
    }
    // What follows the last block closes the file: it stays at the end,
    // not with the entry that takes that block's place.
    if (!parts_.blocks.empty() &&
        parts_.blocks.back().text_after != OldFileParts::kNone) {
      std::swap(parts_.text_at_end,
                parts_.texts[parts_.blocks.back().text_after]);
      parts_.text_at_end_right_after = parts_.blocks.back().text_right_after;
    }
    return true;
  }

 private:
  using Block = OldFileParts::Block;

  enum class State {
    kHeader,           // the header and what stands before it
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
  static constexpr BlockPlace kTextBeforeBlocks = OldFileParts::kNone;

  // Records the block found whole, as its lines one by one would.
  void take(const WholeBlock& whole) {
    close_text();
    const BlockPlace place = parts_.block_count();
    Block block;
    block.has_notes = whole.has_notes;
    block.call_number = whole.call_number;
    block.call_known = true;
    block.as_written = true;
    if (!whole.fresh) {
      block.notes = arena_.keep_for_block(whole.notes, place);
      block.notes_kept = true;
    }
    block.name = name_of(block, whole.name, place);
    parts_.add_block(block);
    start_text(place);
  }

  // Where the name of `block`, at `place`, is kept: mostly it stands in
  // the notes' Function line already.
  std::string_view name_of(const Block& block, std::string_view name,
                           BlockPlace place) {
    const std::string_view notes = block.notes;
    constexpr std::string_view kStart = format::kFunctionStart;
    if (notes.size() >= kStart.size() + name.size() &&
        std::memcmp(notes.data(), kStart.data(), kStart.size()) == 0 &&
        std::memcmp(notes.data() + kStart.size(), name.data(), name.size()) ==
            0) {
      return notes.substr(kStart.size(), name.size());
    }
    return arena_.keep_for_block(name, place);
  }

  void start_text(BlockPlace block) {
    text_block_ = block;
    arena_.open();
    heading_.forget();
  }

  TextPieces& text() {
    if (text_block_ == kTextBeforeBlocks) return parts_.text_before_blocks;
    Block& block = parts_.block_at(text_block_);
    if (block.text_after == OldFileParts::kNone) {
      block.text_after = static_cast<OldFileParts::Index>(parts_.texts.size());
      parts_.texts.emplace_back();
    }
    return parts_.texts[block.text_after];
  }

  void close_text() {
    if (arena_.open_size() > 0) text().push_back(arena_.close());
  }

  void outside(std::string_view line) {
    if (heading_.reading()) {
      switch (heading_.line(line)) {
        case KeptHeadingReader::Step::kMore:
          return;
        case KeptHeadingReader::Step::kWhole:
          close_text();
          heading_.keep();
          state_ = State::kSection;
          arena_.open();
          return;
        case KeptHeadingReader::Step::kNotHeading:
          break;
      }
    }
    // The kept section's heading, whole, ends the text.
    if (heading_.first_line(line)) return;
    if (const std::optional<std::string_view> addition =
            lines::separator_addition(line)) {
      close_text();
      start_candidate(line, *addition);
      return;
    }
    persons_lines_.keep(line, arena_);
  }

  // A block begins here, or text does that looks like one. The piece
  // starts with the separator as it stands, so that a failed block is text
  // whole; the block's notes start after it.
  void start_candidate(std::string_view separator, std::string_view addition) {
    state_ = State::kCandidate;
    arena_.append_line(separator);
    notes_start_ = separator.size() + kLineEndSize;
    opening_.assign(addition);
    opening_as_written_ = separator_as_written(separator, addition);
  }

  void line_in_candidate(std::string_view line) {
    const std::optional<std::string_view> addition =
        lines::separator_addition(line);
    if (!addition) {
      persons_lines_.keep(line, arena_);
      return;
    }
    // The second separator: a block, if an equate follows.
    state_ = State::kSecondSeparator;
    // Nearly always it stands as the tool wrote it, and needs no copy.
    second_separator_as_written_ = line == format::kSeparatorLine;
    if (!second_separator_as_written_) second_separator_.assign(line);
    notes_end_ = arena_.open_size();
    closing_.assign(*addition);
    closing_as_written_ = separator_as_written(line, *addition);
  }

  void second_separator(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      begin_equates(equate->name, equate->form,
                    lines::call_number_in(equate->value));
      // Lines a person put between the separator and the first equate.
      keep_held_lines(block_equates_.after_closing());
      block_equates_.hold(*equate, line);
      return;
    }
    // Whether the lines after the separator are the block's is known once
    // an equate or something else comes.
    if (!lines::separator_addition(line)) {
      held_.emplace_back(line);
      return;
    }
    read_after_closing(&line);
  }

  // No equate follows the separator and the lines held after it: they are
  // read as such lines always were, then `line`, where given.
  void read_after_closing(const std::string_view* line) {
    std::vector<std::string> held;
    held.swap(held_);
    if (held.empty()) {
      if (line != nullptr) no_equate_after_closing(*line);
      return;
    }
    no_equate_after_closing(held.front());
    for (std::size_t next = 1; next < held.size(); ++next) {
      this->line(held[next]);
    }
    if (line != nullptr) this->line(*line);
  }

  // The first line after the second separator is no equate: a block only
  // by its Function line, or none.
  void no_equate_after_closing(std::string_view line) {
    if (block_by_function_line()) {
      end_equates(&line);
      return;
    }
    fail_candidate();
    // The second separator may begin a block of its own.
    const std::string_view separator = second_separator();
    start_candidate(separator, *lines::separator_addition(separator));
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
        lines::function_name(lines::take_line(notes));
    if (!name) return false;
    begin_equates(*name, BlockEquates::kNoForm, std::nullopt);
    return true;
  }

  // A block's equates are all read before the block is made.
  void begin_equates(std::string_view name, std::size_t form,
                     std::optional<std::uint32_t> call_number) {
    block_equates_.begin(name, form, call_number);
    state_ = State::kEquates;
  }

  void equates(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      if (held_.empty()) {
        block_equates_.hold(*equate, line);
        return;
      }
      // After lines of a person's, the owner's next equate in the tool's
      // order goes on the block: the lines stand after the equate before
      // them. Any other ends the block there.
      const std::optional<std::size_t> last_form =
          block_equates_.owners_last_form();
      if (equate->name == block_equates_.owner() && last_form &&
          equate->form > *last_form) {
        keep_held_lines(block_equates_.after_equate(*last_form));
        block_equates_.hold(*equate, line);
        return;
      }
      read_after_equates(&line);
      return;
    }
    if (!lines::separator_addition(line)) {
      // After the owner's last equate no equate goes on the block: it ends
      // at this line, as it would at the next one, and the blocks after it
      // may be taken whole.
      if (held_.empty() &&
          block_equates_.owners_last_form() == BlockEquates::kLastForm) {
        end_equates(&line);
        return;
      }
      held_.emplace_back(line);
      return;
    }
    read_after_equates(&line);
  }

  // No more of the block's equates follow the lines held after them: they
  // end the block as such lines always did, then `line`, where given.
  void read_after_equates(const std::string_view* line) {
    std::vector<std::string> held;
    held.swap(held_);
    if (held.empty()) {
      if (line != nullptr) end_equates(line);
      return;
    }
    const std::string_view first = held.front();
    end_equates(&first);
    for (std::size_t next = 1; next < held.size(); ++next) {
      this->line(held[next]);
    }
    if (line != nullptr) this->line(*line);
  }

  // Keeps the lines held, as a person's, in `text`.
  void keep_held_lines(std::string& text) {
    for (const std::string& line : held_) persons_lines_.keep(line, text);
    held_.clear();
  }

  // The block's equates end at `line`, or at the end of the file where it
  // is null. What was added to the owner's equates is the block's; an
  // equate of another name stays as the person's line it is, right after
  // the block's equates, and so does a line of theirs that ended them.
  void end_equates(const std::string_view* line) {
    const BlockEquates::Ending ending =
        block_equates_.end(line, opening_as_written_ && closing_as_written_);
    // The block's own empty line, or a line of a person's in its place,
    // where the new file keeps it, right after the equates: the tool's
    // lines stood as it writes them. A separator line there, or the kept
    // section's heading, is no text: the new file has the empty line.
    const bool ends_as_written =
        line != nullptr &&
        (line->empty() ||
         (!lines::is_empty(*line) && !lines::separator_addition(*line) &&
          !lines::addition_after(*line, format::kKeptNotesHeading[0])));
    make_block(ending.strays || (line != nullptr && !lines::is_empty(*line)),
               ending.as_written && ends_as_written);
    state_ = State::kOutside;
    block_equates_.for_each_stray([this](std::string_view equate_line) {
      persons_lines_.keep(equate_line, arena_);
    });
    // The block's own empty line ends it, unless a person's line came first.
    if (line != nullptr && (ending.strays || !lines::is_empty(*line))) {
      outside(*line);
    }
  }

  // Makes the block whose equates have just been read; `right_after` when
  // the line that ended them is a person's, not the block's empty line.
  void make_block(bool right_after = false, bool as_written = false) {
    const std::string_view name = block_equates_.owner();
    const BlockPlace place = parts_.block_count();
    const std::string_view piece = arena_.close_for_block(place);
    const std::string_view notes = piece.substr(notes_start_);
    Block block;
    block.has_notes = !lines::is_fresh_template(notes, name);
    if (block.has_notes || !lines::is_exact_template(notes, name)) {
      block.notes = notes;
      block.notes_kept = true;
    } else {
      // A fresh template holds nothing to keep: its room is reused.
      arena_.release(piece);
    }
    block.name = name_of(block, name, place);
    block.call_number = block_equates_.call_number().value_or(0);
    block.call_known = block_equates_.call_number().has_value();
    block.text_right_after = right_after;
    block.as_written = as_written;
    block_equates_.keep_additions(opening_, closing_, block, parts_, arena_);
    parts_.add_block(block);
    start_text(place);
  }

  // The second separator as it stood, while a block is not sure.
  std::string_view second_separator() const {
    return second_separator_as_written_ ? format::kSeparatorLine
                                        : std::string_view(second_separator_);
  }

  OldFileParts& parts_;
  NotesArena& arena_;
  PersonsLines persons_lines_;
  OldHeaderReader header_;
  KeptHeadingReader heading_;
  OldKeptSectionReader section_;
  BlockPlace blocks_wanted_ = 0;
  State state_ = State::kHeader;
  BlockPlace text_block_ = kTextBeforeBlocks;
  std::size_t notes_start_ = 0;  // in the candidate's piece
  std::size_t notes_end_ = 0;    // the same, before its second separator
  std::string second_separator_;
  bool second_separator_as_written_ = false;
  // What a person added after the block's separators, and whether the
  // separators stood as the tool writes them.
  std::string opening_;
  std::string closing_;
  bool opening_as_written_ = false;
  bool closing_as_written_ = false;
  BlockEquates block_equates_;  // of the block whose equates are being read
  // Lines after the second separator or an equate, held until it is known
  // whether more of the block follows them.
  std::vector<std::string> held_;
};

// Where the file stands while it is not read to its end.
struct OldFileReader::Sorting {
  Sorting(OldFileParts& parts, NotesArena& arena)
      : block(new char[kBlockSize]), sorter(parts, arena), cutter(sorter) {}

  // Small blocks: what is kept is copied out, and the block's pages are
  // reused.
  static constexpr std::size_t kBlockSize = std::size_t{16} * 1024;

  const std::unique_ptr<char[]> block;
  std::string_view unread;  // what the last read gave and is not cut yet
  LineSorter sorter;
  LineCutter<LineSorter> cutter;
};

OldFileReader::OldFileReader(ByteSource& source, OldFileParts& parts,
                             NotesArena& arena)
    : source_(source), sorting_(std::make_unique<Sorting>(parts, arena)) {}

OldFileReader::~OldFileReader() = default;

bool OldFileReader::sorting_cutter_other_line_ends() const {
  return sorting_->cutter.other_line_ends();
}

void OldFileReader::read_blocks(BlockPlace count) {
  if (sorting_ == nullptr) return;
  Sorting& sorting = *sorting_;
  sorting.sorter.want_blocks(count);
  while (!sorting.sorter.has_enough()) {
    if (sorting.unread.empty()) {
      const std::ptrdiff_t size =
          source_.read(sorting.block.get(), Sorting::kBlockSize);
      if (size <= 0) {
        read_failed_ = size < 0;
        sorting.cutter.finish();
        other_line_ends_ = sorting.cutter.other_line_ends();
        // A file of marks alone is an empty file, as the tool's own.
        foreign_ = !sorting.cutter.cut_nothing() && !sorting.sorter.finish();
        sorting_.reset();
        return;
      }
      sorting.unread = {sorting.block.get(), static_cast<std::size_t>(size)};
    }
    sorting.unread = sorting.cutter.bytes(sorting.unread);
  }
  // Not the tool's: nothing more is read.
  if (sorting.sorter.is_foreign()) foreign_ = true;
}

}  // namespace mkromcalls
