/*
 * Opens the two files of a run and turns failed steps into console messages. A step that returns
 * false has printed its message already, so the caller has only to stop. The order within each
 * step decides which message a person sees.
 */
#include "runs/run_steps.h"

#include <optional>

#include "files/file_identity.h"
#include "messages/console.h"
#include "messages/messages.h"

namespace mkromcalls {

bool open_entry_list(InputFile& entry_list, bool* include_found) {
  if (!entry_list.open(kEntryListPath)) {
    print_message(entry_list.out_of_memory() ? messages::kOutOfMemory
                                             : messages::kCannotOpenInput);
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
  // Two empty optionals compare equal, so without the first test two files of unknown identity
  // would pass for one.
  if (list_identity && list_identity == include_identity) {
    print_message(messages::kSameFile);
    return false;
  }
  return true;
}

void report_failures(const ConversionResult& result, bool written) {
  // Without buffers the outcome may be no more than its default, kNoKey. Returning here keeps a
  // misleading message about the key from following.
  if (result.out_of_memory) {
    print_message(messages::kOutOfMemory);
    return;
  }
  switch (result.outcome) {
    case KeySearch::Outcome::kNoKey:
      print_message(messages::kNoKey);
      break;
    case KeySearch::Outcome::kNoSizeValue:
      print_message(messages::kNoSizeValue);
      break;
    case KeySearch::Outcome::kFound:
      break;
  }
  // Neither test excludes the other: one run can print both messages, the write first.
  if (!written) print_message(messages::kCannotWrite);
  if (result.read_failed) print_message(messages::kCannotRead);
}

void print_processing() { print_message(messages::kProcessing); }

bool read_include_notes(InputFile& file, std::unique_ptr<OldNotes>& notes,
                        bool whole) {
  if (!file.open(kIncludeFilePath)) {
    print_message(file.out_of_memory() ? messages::kOutOfMemory
                                       : messages::kCannotReadInclude);
    return false;
  }
  notes = OldNotes::read(file);
  if (!notes) {
    print_message(messages::kForeignToRead);
    return false;
  }
  if (whole) notes->read_to_end();
  // Reading is what brings a failure to light, so this follows read_to_end; without whole it
  // covers only what was read so far.
  if (notes->read_failed()) {
    print_message(messages::kCannotReadInclude);
    return false;
  }
  return true;
}

}  // namespace mkromcalls
