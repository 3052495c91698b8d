#include "run.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "console.h"
#include "crlf.h"
#include "file_identity.h"
#include "file_streams.h"
#include "options.h"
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
                     std::int32_t jump_table_size) {
  write_header(out, jump_table_size);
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
      write_entry(out, scan.name, offset >> 2);
    }
  } while (scan.count != -1);
}

ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)()) {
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
    convert_entries(*input, *output, key.jump_table_size);
  }
  result.write_failed = !output->flush();
  result.read_failed = input->read_failed();
  return result;
}

ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file) {
  MemorySource source(list);
  StringSink sink;
  const ConversionResult result = convert(source, sink);
  include_file = std::move(sink.bytes);
  return result;
}

int run_converter() {
  InputFile entry_list;
  if (!entry_list.open(kEntryListPath)) {
    print_message(kMessageCannotOpenInput.view());
    return 0;
  }
  // Emptying romcalls.h must never empty the list: through a link, or
  // another path, the two names may be one file.
  const std::optional<FileIdentity> list_identity = entry_list.identity();
  if (list_identity && list_identity == identity_of(kIncludeFilePath)) {
    print_message(kMessageSameFile.view());
    return 0;
  }
  OutputFile include_file;
  if (!include_file.open(kIncludeFilePath)) {
    print_message(kMessageCannotOpenOutput.view());
    return 0;
  }

  WriteBehind include_file_writer(include_file);
  const ConversionResult result = convert(entry_list, include_file_writer, [] {
    print_message(kMessageProcessing.view());
  });
  if (result.out_of_memory) {
    print_message(kMessageOutOfMemory.view());
    return 0;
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

  // The close can fail on its own: a full disk may show only there.
  const bool written = include_file.close() && !result.write_failed;
  entry_list.close();
  if (!written) print_message(kMessageCannotWrite.view());
  if (result.read_failed) print_message(kMessageCannotRead.view());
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
    case Invocation::Command::kConvert:
      break;
  }
  return run_converter();
}

}  // namespace mkromcalls
