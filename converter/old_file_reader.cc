#include "old_file_reader.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "include_format.h"
#include "include_lines.h"
#include "line_cutter.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

constexpr std::size_t kLineEndSize = 2;  // CR LF

}  // namespace

// Takes the old file a line at a time and sorts each into the header (left
// behind, but for what a person added to it), a block, text between
// blocks, or the kept section.
class OldFileReader::LineSorter {
 public:
  LineSorter(OldFileParts& parts, NotesArena& arena)
      : parts_(parts), arena_(arena) {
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
        // The header's own empty line closes it; a line of a person's in
        // its place stands right after the size equate.
        state_ = State::kOutside;
        if (!lines::is_empty(line)) {
          parts_.text_before_blocks_right_after =
              arena_.open_size() == 0 && parts_.text_before_blocks.empty();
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
        section(line);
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
    if (state_ != State::kOutside || heading_lines_ != 0) return at;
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
    switch (state_) {
      case State::kBeforeHeader:
      case State::kTitle:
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
        append_kept_line(second_separator());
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
        close_section_piece();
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
  static constexpr BlockPlace kTextBeforeBlocks = OldFileParts::kNone;

  // Appends `line`, made a comment when it defines one of the tool's
  // symbols: what the old file carries over never defines them again.
  void append_kept_line(std::string_view line) {
    if (lines::defines_tool_symbol(line)) {
      arena_.append_marked_line(format::kRetiredLine, line);
    } else {
      arena_.append_line(line);
    }
  }

  // Records the block found whole, as its lines one by one would.
  void take(const WholeBlock& whole) {
    close_text();
    const BlockPlace place = parts_.block_count();
    Block block;
    block.has_notes = whole.has_notes;
    block.call_number = whole.call_number;
    block.call_known = true;
    if (block.has_notes)
      block.notes = arena_.keep_for_block(whole.notes, place);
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
    if (block.has_notes && notes.size() >= kStart.size() + name.size() &&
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
    heading_lines_ = 0;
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

  // A comment a person put on one of the header's own lines stays, as a
  // line of theirs.
  void keep_comment(std::string_view comment) {
    if (!comment.empty()) append_kept_line(comment);
  }

  void before_header(std::string_view line) {
    std::string_view comment;
    if (lines::is_separator(line, comment)) {
      if (arena_.open_size() > 0) {
        parts_.text_before_header.push_back(arena_.close());
        arena_.open();
      }
      keep_comment(comment);
      state_ = State::kTitle;
    } else if (lines::is_empty(line) || lines::trimmed(line).front() == ';') {
      append_kept_line(line);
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
    // Empty lines are the header's layout, and keep the credit's place.
    if (lines::is_empty(line)) {
      header_separator_ = false;
      return;
    }
    // The credit line stands where the tool puts it: after the header's
    // fixed lines, the use line and a lone `;`, empty lines aside.
    const int credit_place = credit_place_;
    credit_place_ = 0;
    if (const auto size = lines::read_size_equate(line)) {
      parts_.jump_table_size = size->size;
      keep_comment(size->comment);
      // A person's lines from inside the header, and their comments on its
      // lines, come out after the size equate: an empty line after them
      // keeps them apart from the first block, as the header stood apart
      // from it. Read again, that empty line is the person's, and nothing
      // more is added.
      if (arena_.open_size() > 0) arena_.append_line("");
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
    std::string_view comment;
    if (lines::is_separator(line, comment)) {
      header_separator_ = true;
      keep_comment(comment);
      return;
    }
    if (lines::says(line, format::kCreditLine, comment)) {
      keep_comment(comment);
      return;
    }
    // Another build's credit is the tool's line too, and goes: the new
    // file has this build's. Its name and address may hold a `;`, so none
    // of it is taken for a comment.
    if (credit_place == 2 && lines::is_credit_form(line)) return;
    for (const std::string_view fixed : format::kHeaderLines) {
      if (lines::says(line, fixed, comment)) {
        keep_comment(comment);
        if (fixed == format::kUseLine) {
          credit_place_ = 1;
        } else if (credit_place == 1 && fixed == ";") {
          credit_place_ = 2;
        }
        return;
      }
    }
    append_kept_line(line);  // a line of the person's own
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
        piece_ = &parts_.kept_section_text;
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
    if (lines::is_separator(line, comment)) {
      close_text();
      start_candidate(line, comment);
      return;
    }
    append_kept_line(line);
  }

  // A block begins here, or text does that looks like one. The piece
  // starts with the separator as it stands, so that a failed block is text
  // whole; the block's notes start after it, or at a comment on it.
  void start_candidate(std::string_view separator, std::string_view comment) {
    state_ = State::kCandidate;
    arena_.append_line(separator);
    notes_start_ =
        comment.empty()
            ? separator.size() + kLineEndSize
            : static_cast<std::size_t>(comment.data() - separator.data());
    opening_comment_is_separator_ =
        !comment.empty() && lines::is_separator(comment);
  }

  void line_in_candidate(std::string_view line) {
    std::string_view comment;
    if (!lines::is_separator(line, comment)) {
      append_kept_line(line);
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
    if (lines::is_separator(comment)) {
      arena_.append_marked_line(format::kRetiredLine, comment);
    } else {
      arena_.append_line(comment);
    }
  }

  void second_separator(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      begin_equates(equate->name, equate->form,
                    lines::call_number_in(equate->value));
      hold_equate(*equate, line);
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
    lines::is_separator(separator, comment);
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
        lines::function_name(lines::take_line(notes));
    if (!name) return false;
    begin_equates(*name, kNoForm, std::nullopt);
    return true;
  }

  // A block's equates are all read before the block is made: the entry it
  // belongs to is the one its equate of the first prefix names (doorsos::,
  // then tios::, then romfunc::), the first such equate where there are
  // two, whatever their order, and its call number the one that equate
  // gives. An equate of another name among them is a person's line.
  void begin_equates(std::string_view name, std::size_t form,
                     std::optional<std::uint32_t> call_number) {
    // A copy: the line goes, and the name may lie in the open piece, whose
    // room make_block may reuse.
    owner_.assign(name);
    owner_form_ = form;
    owner_call_ = call_number;
    for (std::string& comment : comments_) comment.clear();
    equate_lines_.clear();
    state_ = State::kEquates;
  }

  // Holds a line of the block's equates until its owner is known.
  void hold_equate(const lines::Equate& equate, std::string_view line) {
    if (equate.form < owner_form_) {
      owner_.assign(equate.name);
      owner_form_ = equate.form;
      owner_call_ = lines::call_number_in(equate.value);
    }
    equate_lines_.append(line);
    equate_lines_ += '\n';  // never in a line: the cutter ends lines there
  }

  // The block's equates end at `line`, or at the end of the file where it
  // is null. The comments on the owner's equates are the block's; an
  // equate of another name stays as the person's line it is, right after
  // the block's equates, and so does a line of theirs that ended them.
  void end_equates(const std::string_view* line) {
    std::string_view held = equate_lines_;
    bool strays = false;
    while (!held.empty()) {
      const std::size_t end = held.find('\n');
      const std::string_view equate_line = held.substr(0, end);
      held.remove_prefix(end + 1);
      const lines::Equate equate = *lines::read_equate(equate_line);
      if (equate.name == owner_) {
        add_comment(equate);
      } else {
        strays = true;
      }
    }
    make_block(strays || (line != nullptr && !lines::is_empty(*line)));
    state_ = State::kOutside;
    if (strays) {
      for (held = equate_lines_; !held.empty();) {
        const std::size_t end = held.find('\n');
        const std::string_view equate_line = held.substr(0, end);
        held.remove_prefix(end + 1);
        if (lines::read_equate(equate_line)->name != owner_) {
          append_kept_line(equate_line);
        }
      }
    }
    // The block's own empty line ends it, unless a person's line came first.
    if (line != nullptr && (strays || !lines::is_empty(*line))) outside(*line);
  }

  // Makes the block whose equates have just been read; `right_after` when
  // the line that ended them is a person's, not the block's empty line.
  void make_block(bool right_after = false) {
    const std::string_view name = owner_;
    const BlockPlace place = parts_.block_count();
    const std::string_view piece = arena_.close_for_block(place);
    std::string_view notes = piece.substr(notes_start_);
    // A comment on a separator becomes a line of the notes; one that is a
    // separator line itself would end the block there when the new file is
    // read, so it stays a comment (see line_in_candidate for the closing
    // one).
    if (opening_comment_is_separator_) {
      std::string retired(format::kRetiredLine);
      retired += notes;
      notes = arena_.keep_for_block(retired, place);
    }
    Block block;
    block.has_notes = !lines::is_fresh_template(notes, name);
    if (block.has_notes) {
      block.notes = notes;
    } else {
      // A fresh template holds nothing to keep: its room is reused.
      arena_.release(piece);
    }
    block.name = name_of(block, name, place);
    block.call_number = owner_call_.value_or(0);
    block.call_known = owner_call_.has_value();
    block.text_right_after = right_after;
    keep_comments(block);
    parts_.add_block(block);
    start_text(place);
  }

  void equates(std::string_view line) {
    if (const std::optional<lines::Equate> equate = lines::read_equate(line)) {
      hold_equate(*equate, line);
      return;
    }
    end_equates(&line);
  }

  // A comment on one of a block's equates goes on the new line of the same
  // prefix; a second one for the same prefix joins the first.
  void add_comment(const lines::Equate& equate) {
    if (equate.comment.empty()) return;
    std::string& comment = comments_[equate.form];
    if (!comment.empty()) comment += ' ';
    comment += equate.comment;
  }

  // Keeps the comments on the equates of `block`, about to be made.
  void keep_comments(Block& block) {
    for (std::size_t form = 0; form < comments_.size(); ++form) {
      if (comments_[form].empty()) continue;
      if (block.comments == OldFileParts::kNone) {
        block.comments =
            static_cast<OldFileParts::Index>(parts_.comments.size());
        parts_.comments.emplace_back();
      }
      parts_.comments[block.comments][form] = arena_.keep(comments_[form]);
    }
  }

  void section(std::string_view line) {
    const std::string_view text = lines::trimmed(line);
    if (text.substr(0, 2) == format::kKeptNotesName.substr(0, 2) &&
        !lines::trimmed(text.substr(2)).empty()) {
      close_section_piece();
      OldFileParts::KeptSet set;
      set.name = arena_.keep(lines::trimmed(text.substr(2)));
      parts_.kept.push_back(set);
      piece_ = nullptr;  // the set's notes follow
      arena_.open();
      return;
    }
    // Lines a person added among a set's notes are notes of the set.
    if (piece_ == nullptr &&
        line.substr(0, format::kKeptNoteLine.size()) == format::kKeptNoteLine) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
    append_kept_line(line);
  }

  // Closes the section text, or the notes of the latest set.
  void close_section_piece() {
    if (piece_ != nullptr) {
      if (arena_.open_size() > 0) piece_->push_back(arena_.close());
    } else {
      parts_.kept.back().notes = arena_.close();
    }
  }

  // The second separator as it stood, while a block is not sure.
  std::string_view second_separator() const {
    return second_separator_as_written_ ? format::kSeparatorLine
                                        : std::string_view(second_separator_);
  }

  OldFileParts& parts_;
  NotesArena& arena_;
  BlockPlace blocks_wanted_ = 0;
  State state_ = State::kBeforeHeader;
  BlockPlace text_block_ = kTextBeforeBlocks;
  TextPieces* piece_ = nullptr;  // in the section: its text, or null in a set
  std::size_t heading_lines_ = 0;
  std::size_t heading_start_ = 0;
  std::size_t notes_start_ = 0;  // in the candidate's piece
  std::size_t notes_end_ = 0;    // the same, before a closing comment
  // The comment on the opening separator is a separator line too.
  bool opening_comment_is_separator_ = false;
  std::string second_separator_;
  bool second_separator_as_written_ = false;
  // The block whose equates are being read: the name of its owner, which
  // of the forms named it (kNoForm for the Function line), the comments.
  static constexpr std::size_t kNoForm = std::size(format::kEquateForms);
  std::string owner_;
  std::size_t owner_form_ = kNoForm;
  std::optional<std::uint32_t> owner_call_;
  int credit_place_ = 0;  // 1 after the use line, 2 after a lone ; then
  std::array<std::string, std::size(format::kEquateForms)> comments_;
  std::string equate_lines_;       // the block's equates, each ended by an LF
  bool header_separator_ = false;  // the last header line was a separator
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
