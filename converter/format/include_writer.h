// Writing the include file: a block buffer over a byte sink, and the header
// and entry blocks in their exact bytes.
#ifndef MKROMCALLS_FORMAT_INCLUDE_WRITER_H_
#define MKROMCALLS_FORMAT_INCLUDE_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_streams.h"
#include "format/entry_name.h"
#include "format/include_format.h"

namespace mkromcalls {

/// Bytes handed at a time to a sink that holds writes (one that writes on
/// a thread of its own): every write but the last is one whole block, so
/// that the file grows by whole pages, and large, so that the thread is
/// seldom woken.
inline constexpr std::size_t kWriteBlockSize = std::size_t{256} * 1024;

/// Bytes handed at a time, in the same whole blocks, to a sink that holds
/// no writes: the one buffer in use is then small, so that a small output
/// touches few pages; a fresh page costs a run more than the extra write
/// calls of a smaller block.
inline constexpr std::size_t kSmallWriteBlockSize = std::size_t{32} * 1024;
static_assert(kWriteBlockSize % kSmallWriteBlockSize == 0);

/// The most that one `reserve` may ask for.
inline constexpr std::size_t kMaxReserve = std::size_t{4} * 1024;

/// Gathers output into whole blocks for the sink. While the sink holds no
/// writes one buffer serves throughout, so that a small output touches few
/// pages; once it holds them the buffers rotate, one filled while the sink
/// may still be writing the others. After the first failed write nothing
/// more is written, so the sink holds a leading part of the output.
class BlockWriter {
 public:
  explicit BlockWriter(ByteSink& sink) : sink_(sink) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Appends bytes as they are; the caller has turned line ends into CR LF.
  void put(std::string_view bytes);

  /// Room for up to kMaxReserve bytes at the end of what is gathered. Fill
  /// it, then `commit`. There is always room: fewer than kWriteBlockSize
  /// bytes wait between calls, and the block has kMaxReserve to spare.
  char* reserve() { return block_ + used_; }
  /// Keeps what was written into reserved room, up to `end`.
  void commit(const char* end) {
    used_ = static_cast<std::size_t>(end - block_);
    if (used_ >= block_size_) hand_over_block();
  }

  /// Hands everything gathered to the sink and waits until the sink has
  /// written it; false once any write has failed.
  bool flush();

  /// True once a write to the sink has failed.
  bool failed() const { return failed_; }

 private:
  // Hands over the first block_size_ bytes and goes on with the rest, in
  // the same buffer or, once the sink holds writes, in the next.
  void hand_over_block();
  void write_to_sink(std::size_t size);

  using Block = std::array<char, kWriteBlockSize + kMaxReserve>;

  ByteSink& sink_;
  std::array<Block, kSinkHeldWrites + 1> blocks_;
  std::size_t filling_ = 0;  // the buffer being filled
  char* block_ = blocks_[0].data();
  std::size_t used_ = 0;
  // Small until the sink holds writes, then large for good.
  std::size_t block_size_ =
      sink_.holds_writes() ? kWriteBlockSize : kSmallWriteBlockSize;
  bool failed_ = false;
};

/// The credit line of the header, line 7, without its line end.
std::string_view credit_line();

/// `call_number` as the equates write it: upper-case hexadecimal, the
/// fewest digits. May throw std::bad_alloc.
std::string call_number_digits(std::uint32_t call_number);

/// Appends the header block with the jump-table size, written in signed
/// decimal and in lower-case hexadecimal.
void write_header(BlockWriter& out, std::int32_t jump_table_size);
/// The header as `write_header` writes it. May throw std::bad_alloc.
std::string header_text(std::int32_t jump_table_size);

/// The same but for the header's closing empty line, which is the caller's
/// to write where no text of a person's stands in its place.
void write_header_up_to_size(BlockWriter& out, std::int32_t jump_table_size);

/// Appends an empty line: one that closes the header or an entry block.
void write_empty_line(BlockWriter& out);

/// Appends one entry block: the comment block to fill in by hand and the
/// three equates. `name` holds no line end (a scanned name never does).
void write_entry(BlockWriter& out, const EntryName& name,
                 std::uint32_t call_number);

/// Text read from an older file, in pieces, each of whole lines that end
/// in CR LF, as they are written.
using TextPieces = std::vector<std::string_view>;

/// What a person added after the text of each of an entry's three equate
/// lines, in the order of include_format::kEquateForms: the line's bytes
/// after its value as they stood, or empty.
using EquateAdditions = std::array<std::string_view, 3>;

/// What a person added in and around an entry block's own lines, kept
/// where it stood when the block is written anew: the bytes after a line's
/// text as they stood (white space before a `;` comment included), and
/// whole lines of theirs, CR LF lines.
struct BlockAdditions {
  std::string_view opening;  ///< after the opening separator's text
  std::string_view closing;  ///< after the closing separator's text
  EquateAdditions equates;   ///< after each equate's value
  /// Lines between the closing separator and the first equate.
  std::string_view after_closing;
  /// Lines after each equate, in the order of kEquateForms, before the
  /// next; those after the last equate are the block's text right after.
  std::array<std::string_view, 3> after_equate;
};

/// What a person added to the header: after the text of each of its lines
/// (include_format::kHeaderFixedLines, then the size equate), and lines of
/// theirs after each of them but the size equate.
struct HeaderAdditions {
  std::array<std::string_view, include_format::kHeaderLineCount> after_text;
  std::array<TextPieces, include_format::kHeaderLineCount - 1> lines_after;
};

/// Appends the header as `write_header_up_to_size` does, with what a
/// person added to it in its places.
void write_header_up_to_size(BlockWriter& out, std::int32_t jump_table_size,
                             const HeaderAdditions& additions);

/// What a new entry block carries over from an older file.
struct EntryNotes {
  /// The lines a person left between the block's two separator lines
  /// (whole lines ending in CR LF), in place of the lines to fill in; none
  /// for the fresh template.
  std::optional<std::string_view> lines;
  /// What a person added in and around the block's own lines, or null.
  const BlockAdditions* additions = nullptr;
};

/// Appends one entry block with what it carries over from an older file,
/// but for its closing empty line, which is the caller's to write where no
/// text of a person's stands in its place.
void write_entry(BlockWriter& out, const EntryName& name,
                 std::uint32_t call_number, const EntryNotes& notes);

/// Appends the pieces of `text` as they are.
void write_text(BlockWriter& out, const TextPieces& text);

/// Notes whose entry is no longer in the list, under the entry's name.
struct KeptNotes {
  std::string_view name;
  std::string_view lines;  ///< whole lines ending in CR LF
  /// The lines stand as they stood in the kept section, marks and all;
  /// otherwise each gets its mark.
  bool marked = false;
  /// The call number the entry stood at, where it is known.
  std::optional<std::uint32_t> call_number;
};

/// What a person added to the kept section's heading: after the text of
/// each of its lines, and lines of theirs between them (CR LF lines).
struct KeptHeadingAdditions {
  std::array<std::string_view, std::size(include_format::kKeptNotesHeading)>
      after_text;
  std::array<std::string_view, std::size(include_format::kKeptNotesHeading) - 1>
      lines_after;
  bool empty() const;
};

/// Appends the closing section of comment lines: its heading with what a
/// person added to it, the lines `text` that a person added after it, and
/// `kept`, each set under its name and each of its lines behind a mark
/// where it has none yet; nothing when all three are empty.
void write_kept_notes(BlockWriter& out, const KeptHeadingAdditions& heading,
                      const TextPieces& text,
                      const std::vector<KeptNotes>& kept);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_INCLUDE_WRITER_H_
