#include "runs/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "files/backup_copy.h"
#include "files/file_at_offsets.h"
#include "files/file_identity.h"
#include "files/rewritten_file.h"
#include "files/write_behind.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "old_file/notes_check.h"
#include "old_file/old_notes.h"
#include "report/change_report.h"

namespace mkromcalls {

namespace {

constexpr std::string_view kKey = "JUMP_TABLE_SIZE";

// Hands `write` the name and call number of every record after the key
// that has a name, a number and an offset within four times the jump-table
// size; reads to the end of the input.
template <typename Write>
void for_each_entry(TextReader& input, std::int32_t jump_table_size,
                    Write write) {
  // Offsets are compared as unsigned 32-bit numbers, so the limit wraps too.
  const std::uint32_t limit = static_cast<std::uint32_t>(jump_table_size) * 4u;
  scan_result scan;
  do {
    scan.value = static_cast<std::int32_t>(kNoOffset);
    read_entry(input, scan);
    const auto offset = static_cast<std::uint32_t>(scan.value);
    // Only a scan that delivered a number is an entry: a size whose limit
    // reaches kNoOffset must not turn a bare name into one.
    if (scan.count == 2 && !scan.name.empty() && offset <= limit) {
      write(scan.name, offset >> 2);
    }
  } while (scan.count != -1);
}

// Writes the include file with what an older one carries over, and tells
// the report what changed. The empty line that closes the header and each
// entry block is written only once it is known that no text of a person's
// stood in its place, right after the size equate or the block's equates.
class KeepingWriter {
 public:
  KeepingWriter(BlockWriter& out, OldNotes& old_notes, ChangeReport* report)
      : out_(out), old_notes_(old_notes), report_(report) {}

  void header(std::int32_t jump_table_size) {
    write_text(out_, old_notes_.text_before_header());
    write_header_up_to_size(out_, jump_table_size,
                            old_notes_.header_additions());
    empty_line_owed_ = true;
    text(old_notes_.text_before_blocks(),
         old_notes_.text_before_blocks_right_after());
    if (report_ != nullptr) {
      report_->sizes(old_notes_.jump_table_size(), jump_table_size);
    }
  }

  void entry(const EntryName& name, std::uint32_t call_number) {
    settle();
    const OldNotes::ForEntry carried = old_notes_.take(name.view());
    write_entry(out_, name, call_number, carried.notes);
    empty_line_owed_ = true;
    if (carried.text_after != nullptr) {
      text(*carried.text_after, carried.text_right_after);
    }
    if (report_ == nullptr) return;
    if (carried.notes_came_back) report_->came_back(name.view());
    if (!carried.renamed_from.empty()) {
      report_->renamed(carried.renamed_from, name.view());
    }
    if (carried.notes_from_other) report_->took_from_other(name.view());
    if (carried.differs_from_other) report_->differs_from_other(name.view());
    if (!carried.had_block) {
      report_->added(name.view());
      // Only where an old block with notes stood can a rename have been,
      // so that the report holds no more than those blocks.
      if (old_notes_.noted_block_at(call_number)) {
        report_->added_at_noted_call(name.view(), call_number);
      }
    } else if (!carried.old_call_number) {
      report_->unknown_move(name.view(), call_number);
    } else if (*carried.old_call_number != call_number) {
      report_->moved(name.view(), *carried.old_call_number, call_number);
    } else if (!carried.block_as_written) {
      report_->tool_lines_differ(name.view());
    }
  }

  void end() {
    bool right_after = false;
    const TextPieces left = old_notes_.text_left_over(right_after);
    text(left, right_after);
    settle();
    write_kept_notes(out_, old_notes_.kept_heading(),
                     old_notes_.kept_section_text(),
                     old_notes_.notes_left_over());
    if (report_ == nullptr) return;
    for (const OldNotes::BlockLeft& gone : old_notes_.blocks_left_over()) {
      report_->gone(gone.name, gone.call_number, gone.notes_kept);
    }
    for (const OldFileParts::NameUse& use : old_notes_.uses_of_gone_names()) {
      report_->uses_gone(use.line, use.names);
    }
  }

 private:
  // A person's text: right after the tool's line it followed, or after
  // the empty line that closes it.
  void text(const TextPieces& pieces, bool right_after) {
    if (pieces.empty()) return;
    if (!right_after) settle();
    empty_line_owed_ = false;
    write_text(out_, pieces);
  }

  void settle() {
    if (empty_line_owed_) write_empty_line(out_);
    empty_line_owed_ = false;
  }

  BlockWriter& out_;
  OldNotes& old_notes_;
  ChangeReport* report_;
  bool empty_line_owed_ = false;
};

}  // namespace

KeySearch find_jump_table_size(TextReader& input) {
  KeySearch search;
  scan_result scan;
  bool size_converted = false;
  for (;;) {
    read_entry(input, scan);
    if (scan.count == -1) return search;  // outcome kNoKey
    if (scan.count == 2) {
      size_converted = true;
      search.jump_table_size = scan.value;
    }
    if (scan.name.view() == kKey) break;
  }
  search.outcome = size_converted ? KeySearch::Outcome::kFound
                                  : KeySearch::Outcome::kNoSizeValue;
  return search;
}

void convert_entries(TextReader& input, BlockWriter& out,
                     std::int32_t jump_table_size, OldNotes* old_notes,
                     ChangeReport* report) {
  if (old_notes == nullptr) {
    write_header(out, jump_table_size);
    for_each_entry(input, jump_table_size,
                   [&out](const EntryName& name, std::uint32_t call_number) {
                     write_entry(out, name, call_number);
                   });
    return;
  }
  KeepingWriter writer(out, *old_notes, report);
  writer.header(jump_table_size);
  for_each_entry(input, jump_table_size,
                 [&writer](const EntryName& name, std::uint32_t call_number) {
                   writer.entry(name, call_number);
                 });
  writer.end();
}

ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)(), OldNotes* old_notes,
                         ChangeReport* report) {
  // Both hold whole blocks; they live for the conversion, not on the stack.
  // Short of memory the run says so rather than ending on an exception.
  const std::unique_ptr<TextReader> input(new (std::nothrow)
                                              TextReader(source));
  const std::unique_ptr<BlockWriter> output(new (std::nothrow)
                                                BlockWriter(sink));
  ConversionResult result;
  if (input == nullptr || output == nullptr) {
    result.out_of_memory = true;
    return result;
  }
  const KeySearch key = find_jump_table_size(*input);
  result.outcome = key.outcome;
  if (key.outcome == KeySearch::Outcome::kFound) {
    if (on_key_found != nullptr) on_key_found();
    convert_entries(*input, *output, key.jump_table_size, old_notes, report);
  }
  result.write_failed = !output->flush();
  result.read_failed = input->read_failed();
  return result;
}

ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file,
                                   OldNotes* old_notes, ChangeReport* report) {
  MemorySource source(list);
  StringSink sink;
  const ConversionResult result =
      convert(source, sink, nullptr, old_notes, report);
  include_file = std::move(sink.bytes);
  return result;
}

bool open_entry_list(InputFile& entry_list, bool* include_found) {
  if (!entry_list.open(kEntryListPath)) {
    print_message(entry_list.out_of_memory()
                      ? messages::kOutOfMemory.view()
                      : messages::kCannotOpenInput.view());
    return false;
  }
  // Emptying or replacing romcalls.h must never touch the list: through a
  // link, or another path, the two names may be one file.
  const std::optional<FileIdentity> list_identity = entry_list.identity();
  const std::optional<FileIdentity> include_identity =
      list_identity ? identity_of(kIncludeFilePath) : std::nullopt;
  if (include_found != nullptr) {
    // Unknown, it may be there: the caller looks.
    *include_found = !list_identity || include_identity.has_value();
  }
  if (list_identity && list_identity == include_identity) {
    print_message(messages::kSameFile.view());
    return false;
  }
  return true;
}

void report_failures(const ConversionResult& result, bool written) {
  if (result.out_of_memory) {
    print_message(messages::kOutOfMemory.view());
    return;
  }
  switch (result.outcome) {
    case KeySearch::Outcome::kNoKey:
      print_message(messages::kNoKey.view());
      break;
    case KeySearch::Outcome::kNoSizeValue:
      print_message(messages::kNoSizeValue.view());
      break;
    case KeySearch::Outcome::kFound:
      break;
  }
  if (!written) print_message(messages::kCannotWrite.view());
  if (result.read_failed) print_message(messages::kCannotRead.view());
}

void print_processing() { print_message(messages::kProcessing.view()); }

namespace {

// What became of the notes in the romcalls.h about to be written anew.
enum class NotesGuard {
  kNoneThere,  // nothing of a person's there, or no file the tool wrote
  kCopied,     // they were, and a copy is in notes_copy
  kNotCopied,  // they are, and no copy could be made: leave the file alone
};

// The copy of the notes this run made: said after Processing..., by a
// function that the conversion calls without arguments.
std::string notes_copy;

// Keeps a copy of romcalls.h beside it before the plain run empties it,
// where it holds something a person wrote. A file that cannot be read, or
// that the tool did not write, is written anew as it always was, and one
// that the run may not write is refused as it always was; one whose
// reading fails, or that there is no memory to open or read, is taken to
// hold notes.
NotesGuard guard_notes() {
  struct stat status;
  if (stat(kIncludeFilePath, &status) != 0 || !S_ISREG(status.st_mode) ||
      access(kIncludeFilePath, W_OK) != 0) {
    return NotesGuard::kNoneThere;
  }
  FileAtOffsets include_file;
  NotesFound found = NotesFound::kSome;
  if (include_file.open(kIncludeFilePath)) {
    try {
      found = look_for_notes(include_file);
    } catch (const std::bad_alloc&) {
    }
    include_file.close();
  } else if (!include_file.out_of_memory()) {
    return NotesGuard::kNoneThere;
  }
  if (found == NotesFound::kNothing || found == NotesFound::kNotTheTools) {
    return NotesGuard::kNoneThere;
  }
  std::optional<std::string> copy;
  try {
    copy = keep_copy(kIncludeFilePath);
  } catch (const std::bad_alloc&) {
  }
  if (!copy) return NotesGuard::kNotCopied;
  notes_copy = std::move(*copy);
  return NotesGuard::kCopied;
}

void print_copy() { print_message(messages::notes_copied(notes_copy)); }

void print_processing_and_copy() {
  print_processing();
  print_copy();
}

}  // namespace

int run_converter(bool quiet) {
  InputFile entry_list;
  bool include_found = false;
  if (!open_entry_list(entry_list, &include_found)) return 0;
  const NotesGuard notes =
      include_found ? guard_notes() : NotesGuard::kNoneThere;
  if (notes == NotesGuard::kNotCopied) {
    print_message(messages::kNotesNotCopied.view());
    return 0;
  }
  RewrittenFile include_file;
  if (!include_file.open(kIncludeFilePath)) {
    print_message(include_file.out_of_memory()
                      ? messages::kOutOfMemory.view()
                      : messages::kCannotOpenOutput.view());
    if (notes == NotesGuard::kCopied) print_copy();
    return 0;
  }

  WriteBehind include_file_writer(include_file);
  void (*const on_key_found)() =
      notes == NotesGuard::kCopied
          ? (quiet ? print_copy : print_processing_and_copy)
          : (quiet ? nullptr : print_processing);
  const ConversionResult result =
      convert(entry_list, include_file_writer, on_key_found);
  // The close can fail on its own: a full disk may show only there.
  const bool written = include_file.close() && !result.write_failed;
  entry_list.close();
  report_failures(result, written);
  // Without the key there was no Processing... to follow.
  if (notes == NotesGuard::kCopied &&
      result.outcome != KeySearch::Outcome::kFound) {
    print_copy();
  }
  return 0;
}

}  // namespace mkromcalls
