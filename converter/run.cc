#include "run.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console.h"
#include "file_identity.h"
#include "messages.h"
#include "old_notes.h"
#include "write_behind.h"

namespace mkromcalls {

namespace {

constexpr std::string_view kKey = "JUMP_TABLE_SIZE";

// Writes the entry's block with the notes it carries over, and the text
// that followed its old block.
void keep_notes(BlockWriter& out, OldNotes& old_notes, const EntryName& name,
                std::uint32_t call_number) {
  const OldNotes::ForEntry carried = old_notes.take(name.view());
  write_entry(out, name, call_number, carried.notes);
  if (carried.text_after != nullptr) write_text(out, *carried.text_after);
}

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
                     std::int32_t jump_table_size, OldNotes* old_notes) {
  write_header(out, jump_table_size);
  if (old_notes != nullptr) write_text(out, old_notes->text_before_blocks());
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
      if (old_notes == nullptr) {
        write_entry(out, scan.name, offset >> 2);
      } else {
        keep_notes(out, *old_notes, scan.name, offset >> 2);
      }
    }
  } while (scan.count != -1);
  if (old_notes != nullptr) {
    write_text(out, old_notes->text_left_over());
    write_kept_notes(out, old_notes->kept_section_text(),
                     old_notes->notes_left_over());
  }
}

ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)(), OldNotes* old_notes) {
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
    convert_entries(*input, *output, key.jump_table_size, old_notes);
  }
  result.write_failed = !output->flush();
  result.read_failed = input->read_failed();
  return result;
}

ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file,
                                   OldNotes* old_notes) {
  MemorySource source(list);
  StringSink sink;
  const ConversionResult result = convert(source, sink, nullptr, old_notes);
  include_file = std::move(sink.bytes);
  return result;
}

bool open_entry_list(InputFile& entry_list) {
  if (!entry_list.open(kEntryListPath)) {
    print_message(messages::kCannotOpenInput.view());
    return false;
  }
  // Emptying or replacing romcalls.h must never touch the list: through a
  // link, or another path, the two names may be one file.
  const std::optional<FileIdentity> list_identity = entry_list.identity();
  if (list_identity && list_identity == identity_of(kIncludeFilePath)) {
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

int run_converter() {
  InputFile entry_list;
  if (!open_entry_list(entry_list)) return 0;
  OutputFile include_file;
  if (!include_file.open(kIncludeFilePath)) {
    print_message(messages::kCannotOpenOutput.view());
    return 0;
  }

  WriteBehind include_file_writer(include_file);
  const ConversionResult result =
      convert(entry_list, include_file_writer, print_processing);
  // The close can fail on its own: a full disk may show only there.
  const bool written = include_file.close() && !result.write_failed;
  entry_list.close();
  report_failures(result, written);
  return 0;
}

}  // namespace mkromcalls
