// The reference of the notes, a page a person browses: every entry with
// its call number, its equates and the notes a person wrote, the notes kept
// for entries gone, and how far the notes have come. Written as it comes,
// an entry at a time, so that it takes no more memory than a page's part.
#ifndef MKROMCALLS_PAGE_PAGE_WRITER_H_
#define MKROMCALLS_PAGE_PAGE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "format/include_writer.h"
#include "page/page_texts.h"

namespace mkromcalls::page {

/// One entry of the list, as the page shows it. Its texts are lines that
/// end in CR LF or LF, as romcalls.h holds them.
struct PageEntry {
  std::string_view name;
  std::uint32_t call_number = 0;
  std::int32_t offset = 0;  ///< as the list gives it
  /// The lines between its block's separators, where they hold notes.
  std::string_view notes;
  bool has_notes = false;
  /// Its equates, with what a person added to them and among them.
  std::string_view equates;
  /// Lines a person put after its block.
  std::string_view text_after;
  /// The block holds something a person wrote: notes, a comment, a line.
  bool noted = false;
};

/// A set of notes kept for an entry no longer in the list.
struct KeptPageSet {
  std::string_view name;
  std::optional<std::uint32_t> call_number;  ///< the entry stood at
  std::string_view lines;  ///< CR LF or LF lines, without marks
};

/// Where lines of a person's stand in romcalls.h outside every entry.
enum class FilePlace {
  kTop,  ///< before the header, in and after it, before the first entry
  kEnd,  ///< after the last entry, and in the kept section's heading
};

/// How far the notes have come, as --stats counts.
struct PageFigures {
  std::size_t entries = 0;
  std::size_t with_notes = 0;
  std::size_t kept_sets = 0;    ///< kept at the end already
  std::size_t gone_blocks = 0;  ///< blocks with notes of entries gone
};

/// Calls `figure(words, count)` for each line of the figures a page
/// shows, in order: the entries, those with notes and without, the sets
/// kept, and the blocks of entries gone where there are any.
template <typename Figure>
void for_each_figure(const PageFigures& figures, Figure figure);

/// Writes a page into a BlockWriter: `file_text` of the top, where there
/// is any, `entry` for each entry in list order, `file_text` of the end,
/// `kept` for each kept set, then `end`. It may throw std::bad_alloc.
class PageWriter {
 public:
  virtual ~PageWriter() = default;
  /// Lines of romcalls.h, with a person's among them, at `place`.
  virtual void file_text(FilePlace place, std::string_view lines) = 0;
  virtual void entry(const PageEntry& entry) = 0;
  virtual void kept(const KeptPageSet& set) = 0;
  virtual void end(const PageFigures& figures) = 0;
};

/// The formats of a page.
enum class PageFormat {
  kHtml,      ///< one file that loads nothing from outside, searched as typed
  kMarkdown,  ///< for a repository's forge, read as CommonMark
};

/// The format a page's file name ends in (.html, .htm or .md, in any
/// case, after a name of the file's own); nothing for any other.
std::optional<PageFormat> format_of(std::string_view file_name);

/// A page of `format` written into `out`, which must last as long; its
/// start is written at once.
std::unique_ptr<PageWriter> page_writer(PageFormat format, BlockWriter& out);

// How for_each_figure goes.

template <typename Figure>
void for_each_figure(const PageFigures& figures, Figure figure) {
  figure(texts::kEntriesFigure, figures.entries);
  figure(texts::kWithNotesFigure, figures.with_notes);
  figure(texts::kWithoutNotesFigure, figures.entries - figures.with_notes);
  figure(texts::kKeptSetsFigure, figures.kept_sets);
  if (figures.gone_blocks > 0) {
    figure(texts::kGoneBlocksFigure, figures.gone_blocks);
  }
}

}  // namespace mkromcalls::page

#endif  // MKROMCALLS_PAGE_PAGE_WRITER_H_
