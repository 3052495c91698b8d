#include "runs/notes_survey.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "files/file_at_offsets.h"
#include "files/file_streams.h"
#include "format/entry_name.h"
#include "format/include_format.h"
#include "format/include_lines.h"
#include "format/include_writer.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "old_file/notes_lookup.h"
#include "old_file/notes_tally.h"
#include "old_file/old_notes.h"
#include "report/change_report.h"
#include "report/closest_names.h"
#include "report/record_survey.h"
#include "runs/run_steps.h"

namespace mkromcalls {

namespace {

// The status of a run that cannot tell, as --check gives it.
constexpr int kCannotTell = 2;
// The status of --show for a name romcalls.h does not hold.
constexpr int kNoSuchName = 1;
// The most names a "did you mean" offers.
constexpr std::size_t kMostSuggested = 5;

// Takes the conversion's bytes and keeps none: --stats only counts.
class DiscardingSink : public ByteSink {
 public:
  bool write(const char* /*data*/, std::size_t /*size*/) override {
    return true;
  }
};

// CR LF lines as a message's LF lines, which print_message ends as the
// platform does, so that an editor shows them as they are.
std::string lf_lines(std::string_view lines) {
  std::string text;
  text.reserve(lines.size());
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (lines[at] == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n') {
      continue;
    }
    text += lines[at];
  }
  return text;
}

}  // namespace

int run_stats() {
  try {
    InputFile entry_list;
    if (!open_entry_list(entry_list)) return kCannotTell;
    InputFile include;
    std::unique_ptr<OldNotes> notes;
    if (!read_include_notes(include, notes, false)) return kCannotTell;
    NotesTally tally;
    notes->add_step(tally);
    // What the list holds that gives no entry, and the renames that may
    // not have been carried, are told as --check tells them.
    FileAtOffsets list_bytes;
    std::unique_ptr<RecordSurvey> survey;
    if (list_bytes.open(kEntryListPath)) {
      survey = std::make_unique<RecordSurvey>(list_bytes);
    } else if (list_bytes.out_of_memory()) {
      throw std::bad_alloc();
    }
    ChangeReport changes(ChangeReport::Mood::kWould);
    DiscardingSink nowhere;
    const ConversionResult result = convert(
        entry_list, nowhere, nullptr, notes.get(), &changes, survey.get());
    if (result.out_of_memory || result.read_failed ||
        result.outcome != KeySearch::Outcome::kFound) {
      report_failures(result, true);
      return kCannotTell;
    }
    if (notes->read_failed()) {
      print_message(messages::kCannotReadInclude);
      return kCannotTell;
    }
    messages::NotesCount count;
    count.entries = tally.entries();
    count.with_notes = tally.with_notes();
    count.first_without = tally.first_without();
    count.kept_sets = result.sets_kept_before;
    count.gone_blocks = result.sets_of_gone_entries;
    print_message(messages::notes_count(count));
    const std::string hints = changes.rename_hints();
    if (!hints.empty()) print_message(hints + "\n");
    if (survey) print_message(survey->text());
    return 0;
  } catch (const std::bad_alloc&) {
    print_message(messages::kOutOfMemory);
    return kCannotTell;
  }
}

int run_show(std::string_view name) {
  try {
    const std::string_view wanted = include_lines::without_prefix(name);
    InputFile include;
    std::unique_ptr<OldNotes> notes;
    if (!read_include_notes(include, notes, true)) return kCannotTell;
    NotesLookup lookup(*notes);
    const NotesLookup::Found found = lookup.find(wanted);
    if (found.in_block) {
      if (!found.call_number) {
        print_message(lf_lines(messages::no_call_number(wanted)));
      }
      print_message(lf_lines(shown_block(wanted, found)));
      return 0;
    }
    if (!found.kept_lines.empty()) {
      std::string text = messages::kept_only(wanted);
      text += found.kept_lines;
      print_message(lf_lines(text));
      return 0;
    }
    const std::vector<std::string_view> names = lookup.names();
    print_message(messages::no_block_of(
        wanted, closest_names(wanted, names, kMostSuggested)));
    return kNoSuchName;
  } catch (const std::bad_alloc&) {
    print_message(messages::kOutOfMemory);
    return kCannotTell;
  }
}

}  // namespace mkromcalls
