#include "run.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console.h"
#include "crlf.h"
#include "file_identity.h"
#include "file_streams.h"
#include "old_notes.h"
#include "options.h"
#include "replacement_file.h"
#include "write_behind.h"
#include "write_guards.h"

namespace mkromcalls {

namespace {

constexpr char kEntryListPath[] = "exec.inc";
constexpr char kIncludeFilePath[] = "romcalls.h";
constexpr std::string_view kKey = "JUMP_TABLE_SIZE";

constexpr auto kMessageCannotOpenInput =
    crlf("\nERROR : Could not open exec.inc.\n\n");
constexpr auto kMessageCannotOpenOutput =
    crlf("ERROR : Could not open output file romcalls.h for writing.\n\n");
constexpr auto kMessageProcessing = crlf("\nProcessing...\n\n");
constexpr auto kMessageNoKey =
    crlf("\nERROR : No JUMP_TABLE_SIZE record in exec.inc.\n\n");
constexpr auto kMessageNoSizeValue =
    crlf("\nERROR : JUMP_TABLE_SIZE has no value in exec.inc.\n\n");
constexpr auto kMessageCannotWrite =
    crlf("\nERROR : Could not write romcalls.h.\n\n");
constexpr auto kMessageCannotRead =
    crlf("\nERROR : Could not read exec.inc.\n\n");
constexpr auto kMessageOutOfMemory =
    crlf("\nERROR : Not enough memory to convert exec.inc.\n\n");
constexpr auto kMessageSameFile =
    crlf("\nERROR : romcalls.h and exec.inc are the same file.\n\n");
constexpr auto kMessageForeignInclude = crlf(
    "\nERROR : romcalls.h was not written by mkromcalls; --keep-notes leaves "
    "it alone.\n\n");
constexpr auto kMessageCannotReadInclude =
    crlf("\nERROR : Could not read romcalls.h.\n\n");
constexpr auto kMessageLeftAsItWas = crlf("romcalls.h was left as it was.\n\n");
constexpr auto kMessageChanged = crlf(
    "\nERROR : romcalls.h changed during the run, so it was not replaced. "
    "Run mkromcalls --keep-notes again.\n\n");
constexpr auto kMessageNotDurable = crlf(
    "\nERROR : romcalls.h was replaced, but its folder could not be synced: "
    "the change may not survive a power cut.\n\n");
// "ERROR : Could not create the new romcalls.h in FOLDER." and the rest.
constexpr auto kMessageCannotCreateStart =
    crlf("\nERROR : Could not create the new romcalls.h in ");
constexpr auto kMessageCannotCreateEnd = crlf(".\n\n");
// "ERROR : COPY holds a complete new romcalls.h ..." and the rest.
constexpr auto kMessageCopyLeftStart = crlf("\nERROR : ");
constexpr auto kMessageCopyLeftEnd = crlf(
    " holds a complete new romcalls.h from a run that was stopped while it "
    "wrote romcalls.h. Compare the two, keep what is right, and remove the "
    "copy.\n\n");
// "ERROR : Could not write romcalls.h; ... is in COPY." and the rest.
constexpr auto kMessageInPlaceFailedStart = crlf(
    "\nERROR : Could not write romcalls.h; its complete new version is in ");
constexpr auto kMessageInPlaceFailedEnd = crlf(".\n\n");
// "Kept the notes of N entries; M sets" and the rest.
constexpr std::string_view kMessageKeptStart = "Kept the notes of ";
constexpr auto kMessageKeptEnd = crlf(
    " of notes of entries no longer in exec.inc at the end of romcalls.h.\n\n");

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

namespace {

// Whether the list can be opened, and is not romcalls.h under another name;
// says why not.
bool open_entry_list(InputFile& entry_list) {
  if (!entry_list.open(kEntryListPath)) {
    print_message(kMessageCannotOpenInput.view());
    return false;
  }
  // Emptying or replacing romcalls.h must never touch the list: through a
  // link, or another path, the two names may be one file.
  const std::optional<FileIdentity> list_identity = entry_list.identity();
  if (list_identity && list_identity == identity_of(kIncludeFilePath)) {
    print_message(kMessageSameFile.view());
    return false;
  }
  return true;
}

// Says what went wrong in a conversion, in the plain run's words and order.
void report(const ConversionResult& result, bool written) {
  if (result.out_of_memory) {
    print_message(kMessageOutOfMemory.view());
    return;
  }
  switch (result.outcome) {
    case KeySearch::Outcome::kNoKey:
      print_message(kMessageNoKey.view());
      break;
    case KeySearch::Outcome::kNoSizeValue:
      print_message(kMessageNoSizeValue.view());
      break;
    case KeySearch::Outcome::kFound:
      break;
  }
  if (!written) print_message(kMessageCannotWrite.view());
  if (result.read_failed) print_message(kMessageCannotRead.view());
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void print_processing() { print_message(kMessageProcessing.view()); }

// A message with a name put in it: its start, the name, its end.
template <typename Start, typename End>
std::string message_naming(const Start& start, const std::string& name,
                           const End& end) {
  return std::string(start.view()) + name + std::string(end.view());
}

}  // namespace

int run_converter() {
  InputFile entry_list;
  if (!open_entry_list(entry_list)) return 0;
  OutputFile include_file;
  if (!include_file.open(kIncludeFilePath)) {
    print_message(kMessageCannotOpenOutput.view());
    return 0;
  }

  WriteBehind include_file_writer(include_file);
  const ConversionResult result =
      convert(entry_list, include_file_writer, print_processing);
  // The close can fail on its own: a full disk may show only there.
  const bool written = include_file.close() && !result.write_failed;
  entry_list.close();
  report(result, written);
  return 0;
}

int run_converter_keeping_notes() {
  InputFile entry_list;
  if (!open_entry_list(entry_list)) return 0;

  // The old file's header is read before anything is written, and the
  // rest as the entries ask for their notes: they are all that a person
  // wrote, and the file is only replaced at the very end, once read whole,
  // and only if nobody changed it meanwhile.
  ReplacementFile include_file;
  std::unique_ptr<OldNotes> old_notes;
  switch (include_file.open(kIncludeFilePath)) {
    case ReplacementFile::Found::kNothing:
      break;
    case ReplacementFile::Found::kNotAFile:
    case ReplacementFile::Found::kNotWritable:
      print_message(kMessageCannotOpenOutput.view());
      return 0;
    case ReplacementFile::Found::kUnreadable:
      print_message(kMessageCannotReadInclude.view());
      return 0;
    case ReplacementFile::Found::kCopyLeft:
      print_message(message_naming(kMessageCopyLeftStart,
                                   include_file.copy_path(),
                                   kMessageCopyLeftEnd));
      print_message(kMessageLeftAsItWas.view());
      return 0;
    case ReplacementFile::Found::kBusy:
      print_message(kMessageChanged.view());
      return 0;
    case ReplacementFile::Found::kFile:
      // An empty file, as a failed plain run leaves, holds no notes.
      if (include_file.current_size() == 0) break;
      try {
        old_notes = OldNotes::read(include_file.current());
        // Where the old file cannot stay open while the new one is made,
        // it is read whole first.
        if (old_notes && !ReplacementFile::kCurrentReadableAfterStart) {
          old_notes->read_to_end();
        }
      } catch (const std::bad_alloc&) {
        print_message(kMessageOutOfMemory.view());
        return 0;
      }
      if (!old_notes) {
        print_message(kMessageForeignInclude.view());
        return 0;
      }
      if (old_notes->read_failed()) {
        print_message(kMessageCannotReadInclude.view());
        return 0;
      }
      break;
  }
  // A file written while it was read may have been read half old, half
  // new: only what was read whole is carried over.
  if (!include_file.unchanged()) {
    print_message(kMessageChanged.view());
    return 0;
  }

  if (!include_file.start()) {
    print_message(message_naming(kMessageCannotCreateStart,
                                 include_file.folder(),
                                 kMessageCannotCreateEnd));
    print_message(kMessageLeftAsItWas.view());
    return 0;
  }
  ConversionResult result;
  try {
    WriteBehind writer(include_file);
    result = convert(entry_list, writer, print_processing, old_notes.get());
  } catch (const std::bad_alloc&) {
    result.out_of_memory = true;
  }
  entry_list.close();
  // The rest of the old file was read during the conversion: a new file
  // made from part of it does not replace it.
  if (old_notes && old_notes->read_failed() && !result.out_of_memory) {
    include_file.discard();
    print_message(kMessageCannotReadInclude.view());
    print_message(kMessageLeftAsItWas.view());
    return 0;
  }
  const bool converted = !result.out_of_memory && !result.read_failed &&
                         !result.write_failed &&
                         result.outcome == KeySearch::Outcome::kFound;
  // Only a complete conversion replaces the old file.
  const ReplacementFile::Outcome outcome =
      converted ? include_file.commit()
                : ReplacementFile::Outcome::kWriteFailed;
  switch (outcome) {
    case ReplacementFile::Outcome::kReplaced:
    case ReplacementFile::Outcome::kWrittenInPlace:
    case ReplacementFile::Outcome::kNotDurable:
      break;
    case ReplacementFile::Outcome::kWriteFailed:
      include_file.discard();
      // Where the conversion itself went through, the new file could not
      // be written or synced, or put in the old one's place.
      report(result, !converted && !result.write_failed);
      print_message(kMessageLeftAsItWas.view());
      return 0;
    case ReplacementFile::Outcome::kChanged:
      print_message(kMessageChanged.view());
      return 0;
    case ReplacementFile::Outcome::kInPlaceFailed:
      print_message(message_naming(kMessageInPlaceFailedStart,
                                   include_file.copy_path(),
                                   kMessageInPlaceFailedEnd));
      return 0;
  }
  const std::size_t kept_in_entries =
      old_notes ? old_notes->entries_given_notes() : 0;
  const std::size_t kept_at_end =
      old_notes ? old_notes->notes_left_over().size() : 0;
  print_message(std::string(kMessageKeptStart) +
                plural(kept_in_entries, "entry", "entries") + "; " +
                plural(kept_at_end, "set", "sets") +
                std::string(kMessageKeptEnd.view()));
  if (outcome == ReplacementFile::Outcome::kNotDurable) {
    print_message(kMessageNotDurable.view());
  }
  return 0;
}

int run_tool(std::span<const char* const> arguments) {
  guard_writes();
  const Invocation invocation = parse_arguments(arguments);
  switch (invocation.command) {
    case Invocation::Command::kHelp:
      print_message(help_text());
      return 0;
    case Invocation::Command::kVersion:
      print_message(version_text());
      return 0;
    case Invocation::Command::kUnknownOption:
      print_message(unknown_option_message(invocation.unknown_option));
      return 0;
    case Invocation::Command::kKeepNotes:
      return run_converter_keeping_notes();
    case Invocation::Command::kConvert:
      break;
  }
  return run_converter();
}

}  // namespace mkromcalls
