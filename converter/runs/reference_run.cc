#include "runs/reference_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_streams.h"
#include "files/file_identity.h"
#include "files/file_streams.h"
#include "files/replacement_file.h"
#include "files/run_lock.h"
#include "format/entry_list.h"
#include "format/include_format.h"
#include "format/include_lines.h"
#include "format/include_writer.h"
#include "format/scanner.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "old_file/kept_section.h"
#include "old_file/notes_tally.h"
#include "old_file/old_notes.h"
#include "page/page_writer.h"
#include "runs/run_steps.h"

namespace mkromcalls {

namespace {

// The status of a run that cannot tell, as --stats gives it.
constexpr int kCannotTell = 2;

// Notes the offset of every scan, which the entry the scan gives shows.
class Offsets : public RecordWatcher {
 public:
  void begin(std::int32_t /*jump_table_size*/) override {}
  void scanned(const scan_result& scan, std::uint64_t /*start*/,
               std::uint64_t /*end*/, bool /*entry*/) override {
    last = scan.value;
  }
  std::int32_t last = 0;
};

void print_waiting(std::string_view folder) {
  print_message(messages::waiting_for_run(folder));
}

// The page of one run: the list read, each entry's block made as the tool
// writes it with what it carries, and shown by its parts.
class ReferenceRun {
 public:
  ReferenceRun(std::string_view path, bool quiet)
      : path_(path), quiet_(quiet) {}

  int run() {
    try {
      if (!open()) return kCannotTell;
      return write() ? 0 : kCannotTell;
    } catch (const std::bad_alloc&) {
      page_file_.discard();
      print_message(messages::kOutOfMemory);
      return kCannotTell;
    }
  }

 private:
  // Opens exec.inc, romcalls.h where there is one, and the page as it
  // stands; false, having said why, where the run ends there.
  bool open() {
    bool include_found = false;
    if (!open_entry_list(entry_list_, &include_found)) return false;
    if (include_found) {
      if (!read_include_notes(include_file_, notes_, false)) return false;
    } else {
      notes_ = OldNotes::none();
    }
    notes_->add_step(tally_);
    // The page is no source: a name that leads to either is refused
    // before anything is written.
    const std::optional<FileIdentity> page = identity_of(path_.c_str());
    if (page && (page == entry_list_.identity() ||
                 page == identity_of(kIncludeFilePath))) {
      print_message(messages::page_is_a_source(path_));
      return false;
    }
    switch (page_file_.open(path_.c_str(), ReplacementFile::Purpose::kReplace,
                            &turns_, quiet_ ? nullptr : print_waiting)) {
      case ReplacementFile::Found::kFile:
        page_existed_ = true;
        break;
      case ReplacementFile::Found::kNothing:
        break;
      case ReplacementFile::Found::kCopyLeft:
        print_message(messages::page_copy_left(page_file_.copy_path(), path_));
        return false;
      case ReplacementFile::Found::kBusy:
        print_message(messages::page_changed(path_));
        return false;
      case ReplacementFile::Found::kNotAFile:
      case ReplacementFile::Found::kUnreadable:
        print_message(messages::cannot_write_page(path_, true));
        return false;
    }
    if (!page_file_.start()) {
      if (page_file_.out_of_memory()) throw std::bad_alloc();
      print_message(messages::cannot_write_page(path_, page_existed_));
      return false;
    }
    return true;
  }

  // Writes the page, and puts it in its place; false, having said why,
  // where it could not.
  bool write() {
    const auto input = std::make_unique<TextReader>(entry_list_);
    const auto out = std::make_unique<BlockWriter>(page_file_);
    const KeySearch key = find_jump_table_size(*input);
    if (key.outcome != KeySearch::Outcome::kFound) {
      page_file_.discard();
      ConversionResult failed;
      failed.outcome = key.outcome;
      report_failures(failed, true);
      return false;
    }
    const std::unique_ptr<page::PageWriter> writer =
        page::page_writer(*page::format_of(path_), *out);
    StringSink block;
    const auto block_out = std::make_unique<BlockWriter>(block);
    show_top(*writer, *block_out, block.bytes, key.jump_table_size);
    Offsets offsets;
    std::size_t entries = 0;
    for_each_entry(
        *input, key.jump_table_size,
        [&](const EntryName& name, std::uint32_t call_number) {
          const ForEntry carried = notes_->take(name.view());
          block.bytes.clear();
          write_entry(*block_out, name, call_number, carried.notes);
          block_out->flush();
          show_entry(*writer, name.view(), call_number, offsets.last, carried,
                     block.bytes);
          ++entries;
        },
        &offsets);
    if (input->read_failed() || notes_->read_failed()) {
      page_file_.discard();
      print_message(input->read_failed() ? messages::kCannotRead
                                         : messages::kCannotReadInclude);
      return false;
    }
    page::PageFigures figures;
    figures.entries = tally_.entries();
    figures.with_notes = tally_.with_notes();
    show_end(*writer, *block_out, block.bytes);
    KeptSection kept(notes_->parts(), notes_->arena());
    for (const KeptNotes& set : kept.notes_left_over()) {
      ++(set.marked ? figures.kept_sets : figures.gone_blocks);
      show_kept(*writer, set);
    }
    writer->end(figures);
    if (!out->flush()) {
      page_file_.discard();
      print_message(messages::cannot_write_page(path_, page_existed_));
      return false;
    }
    return put_in_place(entries);
  }

  // The header as --keep-notes writes it, with the lines and comments a
  // person put before, in and after it, where there are any.
  void show_top(page::PageWriter& writer, BlockWriter& out, std::string& text,
                std::int32_t jump_table_size) {
    const HeaderAdditions& added = notes_->header_additions();
    const bool any =
        !notes_->text_before_header().empty() ||
        !notes_->text_before_blocks().empty() ||
        std::any_of(added.after_text.begin(), added.after_text.end(),
                    [](std::string_view after) { return !after.empty(); }) ||
        std::any_of(added.lines_after.begin(), added.lines_after.end(),
                    [](const TextPieces& lines) { return !lines.empty(); });
    if (!any) return;
    text.clear();
    write_text(out, notes_->text_before_header());
    write_header_up_to_size(out, jump_table_size, added);
    if (!notes_->text_before_blocks().empty()) {
      if (!notes_->text_before_blocks_right_after()) write_empty_line(out);
      write_text(out, notes_->text_before_blocks());
    }
    out.flush();
    writer.file_text(page::FilePlace::kTop, text);
  }

  // What --keep-notes writes after the last entry: the text of a person's
  // left after blocks no entry took, and the kept section's heading with
  // what they added to it, where there is any.
  void show_end(page::PageWriter& writer, BlockWriter& out, std::string& text) {
    bool right_after = false;
    const TextPieces left = notes_->text_left_over(right_after);
    KeptSection kept(notes_->parts(), notes_->arena());
    text.clear();
    write_text(out, left);
    if (!kept.heading().empty() || !kept.text().empty()) {
      write_kept_notes(out, kept.heading(), kept.text(), {});
    }
    out.flush();
    if (!text.empty()) writer.file_text(page::FilePlace::kEnd, text);
  }

  // One entry on the page: its block's lines between its separators, and
  // what follows them.
  void show_entry(page::PageWriter& writer, std::string_view name,
                  std::uint32_t call_number, std::int32_t offset,
                  const ForEntry& carried, std::string_view block) {
    page::PageEntry entry;
    entry.name = name;
    entry.call_number = call_number;
    entry.offset = offset;
    entry.has_notes = carried.has_notes;
    entry.noted = carried.holds_anything_or_text_right_after();
    // The block's first line is a separator; the notes run to the next.
    std::string_view rest = block;
    include_lines::take_line(rest);
    const std::size_t notes_start = block.size() - rest.size();
    std::size_t notes_end = notes_start;
    while (!rest.empty()) {
      const std::string_view line = include_lines::take_line(rest);
      if (include_lines::is_separator(line)) break;
      notes_end = block.size() - rest.size();
    }
    text_after_.clear();
    if (carried.text_after != nullptr) {
      for (const std::string_view piece : *carried.text_after) {
        text_after_ += piece;
      }
    }
    entry.notes = block.substr(notes_start, notes_end - notes_start);
    entry.equates = rest;
    entry.text_after = text_after_;
    writer.entry(entry);
  }

  // A kept set on the page: its lines without their marks.
  void show_kept(page::PageWriter& writer, const KeptNotes& set) {
    notes_text_.clear();
    std::string_view rest = set.lines;
    while (!rest.empty()) {
      std::string_view line = include_lines::take_line(rest);
      if (set.marked && line.substr(0, include_format::kKeptNoteLine.size()) ==
                            include_format::kKeptNoteLine) {
        line.remove_prefix(include_format::kKeptNoteLine.size());
      }
      notes_text_ += line;
      notes_text_ += '\n';
    }
    writer.kept({set.name, set.call_number, notes_text_});
  }

  // Puts the whole page in its place, where it differs; says how it went.
  bool put_in_place(std::size_t entries) {
    switch (page_file_.commit()) {
      case ReplacementFile::Outcome::kUnchanged:
        if (!quiet_) print_message(messages::page_up_to_date(path_));
        return true;
      case ReplacementFile::Outcome::kReplaced:
      case ReplacementFile::Outcome::kWrittenInPlace:
        if (!quiet_) print_message(messages::page_written(path_, entries));
        return true;
      case ReplacementFile::Outcome::kNotDurable:
        print_message(messages::page_not_durable(path_));
        return false;
      case ReplacementFile::Outcome::kChanged:
        print_message(messages::page_changed(path_));
        return false;
      case ReplacementFile::Outcome::kInPlaceFailed:
        print_message(messages::page_copy_left(page_file_.copy_path(), path_));
        return false;
      case ReplacementFile::Outcome::kWriteFailed:
        break;
    }
    print_message(messages::cannot_write_page(path_, page_existed_));
    return false;
  }

  const std::string path_;
  const bool quiet_;
  InputFile entry_list_;
  InputFile include_file_;
  NotesTally tally_;
  std::unique_ptr<OldNotes> notes_;  // after the tally it steps through
  RunLock turns_;
  ReplacementFile page_file_;
  bool page_existed_ = false;
  std::string notes_text_;
  std::string text_after_;
};

}  // namespace

int run_reference(std::string_view path, bool quiet) {
  return ReferenceRun(path, quiet).run();
}

}  // namespace mkromcalls
