#include "old_file/notes_check.h"

#include <algorithm>
#include <string_view>

#include "old_file/fresh_file.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_reader.h"

namespace mkromcalls {

namespace {

// A person's text that is more than blank lines.
bool holds_words(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}
bool holds_words(const TextPieces& pieces) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [](std::string_view text) { return holds_words(text); });
}

// What a person added to the tool's lines, more than blank lines: every
// addition after a line's text holds a comment.
bool holds_words(const BlockAdditions& additions) {
  return !additions.opening.empty() || !additions.closing.empty() ||
         std::any_of(additions.equates.begin(), additions.equates.end(),
                     [](std::string_view text) { return !text.empty(); }) ||
         holds_words(additions.after_closing) ||
         std::any_of(additions.after_equate.begin(),
                     additions.after_equate.end(),
                     [](std::string_view text) { return holds_words(text); });
}
bool holds_words(const HeaderAdditions& header) {
  return std::any_of(header.after_text.begin(), header.after_text.end(),
                     [](std::string_view text) { return !text.empty(); }) ||
         std::any_of(header.lines_after.begin(), header.lines_after.end(),
                     [](const TextPieces& text) { return holds_words(text); });
}

bool holds_persons(const OldFileParts::Block& block,
                   const OldFileParts& parts) {
  return block.has_notes ||
         (block.additions != OldFileParts::kNone &&
          holds_words(parts.additions[block.additions])) ||
         (block.text_after != OldFileParts::kNone &&
          holds_words(parts.texts[block.text_after]));
}

}  // namespace

NotesFound look_for_notes(ByteSource& source) {
  // Blocks are read a batch at a time; the last one read is kept with the
  // next batch, since the text after it comes with that.
  constexpr BlockPlace kBatch = 256;
  NotesArena arena;
  OldFileParts parts;
  OldFileReader reader(source, parts, arena);
  for (BlockPlace wanted = 1;; wanted += kBatch) {
    reader.read_blocks(wanted);
    // What a failed read cut short may look like a person's line.
    if (reader.read_failed()) return NotesFound::kReadFailed;
    if (reader.foreign()) return NotesFound::kNotTheTools;
    // Whole once the first block has been read.
    if (wanted == 1 &&
        (holds_words(parts.text_before_header) || holds_words(parts.header) ||
         holds_words(parts.text_before_blocks))) {
      return NotesFound::kSome;
    }
    for (const OldFileParts::Block& block : parts.blocks) {
      if (holds_persons(block, parts)) return NotesFound::kSome;
    }
    if (reader.ended()) break;
    const BlockPlace last = parts.block_count() - 1;
    parts.let_go_before(last);
    arena.reuse_chunks_before(last);
  }
  if (holds_words(parts.text_at_end) || !parts.kept.empty() ||
      holds_words(parts.kept_section_text)) {
    return NotesFound::kSome;
  }
  return NotesFound::kNothing;
}

NotesFound look_for_notes(const BytesAtOffsets& bytes) {
  switch (check_fresh(bytes)) {
    case Freshness::kFresh:
      return NotesFound::kNothing;
    case Freshness::kReadFailed:
      return NotesFound::kReadFailed;
    case Freshness::kNotFresh:
      break;
  }
  FromStart source(bytes);
  return look_for_notes(source);
}

}  // namespace mkromcalls
