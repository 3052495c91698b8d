#include "runs/conversion.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "old_file/kept_section.h"
#include "old_file/old_notes.h"
#include "report/change_report.h"
#include "report/record_survey.h"

namespace mkromcalls {

namespace {

// Writes the include file with what an older one carries over, and tells
// the report what changed. The empty line that closes the header and each
// entry block is written only once it is known that no text of a person's
// stood in its place, right after the size equate or the block's equates.
class KeepingWriter {
 public:
  KeepingWriter(BlockWriter& out, OldNotes& old_notes, ChangeReport* report,
                ConversionResult* result, RecordSurvey* survey)
      : out_(out),
        old_notes_(old_notes),
        report_(report),
        result_(result),
        survey_(survey) {}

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
    const ForEntry carried = old_notes_.take(name.view());
    write_entry(out_, name, call_number, carried.notes);
    empty_line_owed_ = true;
    if (carried.text_after != nullptr) {
      text(*carried.text_after, carried.text_right_after);
    }
    if (carried.has_notes && result_ != nullptr) ++result_->entries_given_notes;
    if (carried.holds_anything()) noted_calls_.push_back(call_number);
    if (report_ != nullptr) tell(name.view(), call_number, carried);
  }

  void end() {
    bool right_after = false;
    const TextPieces left = old_notes_.text_left_over(right_after);
    text(left, right_after);
    settle();
    KeptSection kept(old_notes_.parts(), old_notes_.arena());
    const std::vector<KeptNotes> sets = kept.notes_left_over();
    write_kept_notes(out_, kept.heading(), kept.text(), sets);
    if (result_ != nullptr) {
      for (const KeptNotes& set : sets) {
        ++(set.marked ? result_->sets_kept_before
                      : result_->sets_of_gone_entries);
      }
    }
    if (report_ == nullptr) return;
    tell_kept_where_others_stand(sets);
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

  // Tells the report of each set an earlier run kept whose call number an
  // entry with nothing of a person's now stands at: a rename, perhaps.
  void tell_kept_where_others_stand(const std::vector<KeptNotes>& sets) {
    if (survey_ == nullptr) return;
    std::sort(noted_calls_.begin(), noted_calls_.end());
    for (const KeptNotes& set : sets) {
      // A set whose entry is in the list stays kept, as no rename gives
      // its notes.
      if (!set.marked || !set.call_number || survey_->has_entry(set.name)) {
        continue;
      }
      const std::optional<std::string_view> standing =
          survey_->entry_at(*set.call_number);
      if (!standing ||
          std::binary_search(noted_calls_.begin(), noted_calls_.end(),
                             *set.call_number)) {
        continue;
      }
      report_->kept_where_another_stands(set.name, *standing, *set.call_number);
    }
  }

  // Tells the report what became of the entry `name`.
  void tell(std::string_view name, std::uint32_t call_number,
            const ForEntry& carried) {
    switch (carried.origin) {
      case ForEntry::Origin::kKeptSet:
        report_->came_back(name);
        break;
      case ForEntry::Origin::kRenamed:
        report_->renamed(carried.renamed_from, name);
        break;
      case ForEntry::Origin::kOtherFile:
        report_->took_from_other(name);
        break;
      case ForEntry::Origin::kOwnBlock:
        break;
    }
    if (carried.differs_from_other) report_->differs_from_other(name);
    if (!carried.old_block) {
      report_->added(name);
      // Only where an old block with notes stood can a rename have been,
      // so that the report holds no more than those blocks.
      if (old_notes_.noted_block_at(call_number)) {
        report_->added_at_noted_call(name, call_number);
      }
    } else if (!carried.old_block->call_number) {
      report_->unknown_move(name, call_number);
    } else if (*carried.old_block->call_number != call_number) {
      report_->moved(name, *carried.old_block->call_number, call_number);
    } else if (!carried.old_block->as_written) {
      report_->tool_lines_differ(name);
    }
  }

  BlockWriter& out_;
  OldNotes& old_notes_;
  ChangeReport* report_;
  ConversionResult* result_;
  RecordSurvey* survey_;
  // The call numbers of the entries given anything a person wrote.
  std::vector<std::uint32_t> noted_calls_;
  bool empty_line_owed_ = false;
};

}  // namespace

void convert_entries(TextReader& input, BlockWriter& out,
                     std::int32_t jump_table_size, OldNotes* old_notes,
                     ChangeReport* report, ConversionResult* result,
                     RecordSurvey* survey) {
  if (old_notes == nullptr) {
    write_header(out, jump_table_size);
    const auto write = [&out](const EntryName& name,
                              std::uint32_t call_number) {
      write_entry(out, name, call_number);
    };
    // The plain run's loop sees no survey at all.
    if (survey == nullptr) {
      for_each_entry(input, jump_table_size, write);
    } else {
      for_each_entry(input, jump_table_size, write, survey);
    }
    return;
  }
  KeepingWriter writer(out, *old_notes, report, result, survey);
  writer.header(jump_table_size);
  for_each_entry(
      input, jump_table_size,
      [&writer](const EntryName& name, std::uint32_t call_number) {
        writer.entry(name, call_number);
      },
      survey);
  writer.end();
}

ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)(), OldNotes* old_notes,
                         ChangeReport* report, RecordSurvey* survey) {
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
    convert_entries(*input, *output, key.jump_table_size, old_notes, report,
                    &result, survey);
  }
  result.write_failed = !output->flush();
  result.read_failed = input->read_failed();
  return result;
}

ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file,
                                   OldNotes* old_notes, ChangeReport* report,
                                   RecordSurvey* survey) {
  MemorySource source(list);
  StringSink sink;
  const ConversionResult result =
      convert(source, sink, nullptr, old_notes, report, survey);
  include_file = std::move(sink.bytes);
  return result;
}

}  // namespace mkromcalls
