#include "keeping_run.h"

#include <memory>
#include <new>

#include "console.h"
#include "file_streams.h"
#include "messages.h"
#include "old_notes.h"
#include "replacement_file.h"
#include "run.h"
#include "write_behind.h"

namespace mkromcalls {

namespace {

// A run that keeps notes, as its steps. Each step returns false when the
// run ends there, having said why; until `replace`, romcalls.h is as it
// was, and no file is left beside it.
class KeepingRun {
 public:
  int run() {
    if (open() && read() && convert() && replace()) report();
    return 0;
  }

 private:
  // Opens exec.inc, and romcalls.h as it stands.
  bool open() {
    if (!open_entry_list(entry_list_)) return false;
    switch (include_file_.open(kIncludeFilePath)) {
      case ReplacementFile::Found::kNothing:
        return true;
      case ReplacementFile::Found::kFile:
        include_existed_ = true;
        return true;
      case ReplacementFile::Found::kNotAFile:
      case ReplacementFile::Found::kNotWritable:
        print_message(messages::kCannotOpenOutput.view());
        return false;
      case ReplacementFile::Found::kUnreadable:
        print_message(messages::kCannotReadInclude.view());
        return false;
      case ReplacementFile::Found::kCopyLeft:
        print_message(messages::copy_left(include_file_.copy_path()));
        print_message(messages::kLeftAsItWas.view());
        return false;
      case ReplacementFile::Found::kBusy:
        print_message(messages::kChanged.view());
        return false;
    }
    return false;
  }

  // Reads the old file's header and what stands before its first block:
  // the rest is read as the entries ask for their notes. Where the old
  // file cannot stay open while the new one is made, all of it.
  bool read() {
    // An empty file, as a failed plain run leaves, holds no notes.
    if (include_existed_ && include_file_.current_size() > 0) {
      try {
        old_notes_ = OldNotes::read(include_file_.current());
        if (old_notes_ && !ReplacementFile::kCurrentReadableAfterStart) {
          old_notes_->read_to_end();
        }
      } catch (const std::bad_alloc&) {
        print_message(messages::kOutOfMemory.view());
        return false;
      }
      if (!old_notes_) {
        print_message(messages::kForeignInclude.view());
        return false;
      }
      if (old_notes_->read_failed()) {
        print_message(messages::kCannotReadInclude.view());
        return false;
      }
    }
    // A file written while it was read may have been read half old, half
    // new: only what was read whole is carried over.
    if (!include_file_.unchanged()) {
      print_message(messages::kChanged.view());
      return false;
    }
    return true;
  }

  // Makes the new version, beside romcalls.h, from the list and the notes,
  // reading the rest of the old file as it goes.
  bool convert() {
    if (!include_file_.start()) {
      print_message(messages::cannot_create_in(include_file_.folder()));
      print_left_alone();
      return false;
    }
    ConversionResult result;
    try {
      WriteBehind writer(include_file_);
      result = mkromcalls::convert(entry_list_, writer, print_processing,
                                   old_notes_.get());
    } catch (const std::bad_alloc&) {
      result.out_of_memory = true;
    }
    entry_list_.close();
    // A new version made from part of the old file does not replace it.
    if (old_notes_ && old_notes_->read_failed() && !result.out_of_memory) {
      include_file_.discard();
      print_message(messages::kCannotReadInclude.view());
      print_left_alone();
      return false;
    }
    if (result.out_of_memory || result.read_failed || result.write_failed ||
        result.outcome != KeySearch::Outcome::kFound) {
      include_file_.discard();
      report_failures(result, !result.write_failed);
      print_left_alone();
      return false;
    }
    return true;
  }

  // Puts the complete new version in romcalls.h's place.
  bool replace() {
    outcome_ = include_file_.commit();
    switch (outcome_) {
      case ReplacementFile::Outcome::kReplaced:
      case ReplacementFile::Outcome::kWrittenInPlace:
      case ReplacementFile::Outcome::kNotDurable:
        return true;
      case ReplacementFile::Outcome::kWriteFailed:
        print_message(messages::kCannotWrite.view());
        print_left_alone();
        return false;
      case ReplacementFile::Outcome::kChanged:
        print_message(messages::kChanged.view());
        return false;
      case ReplacementFile::Outcome::kInPlaceFailed:
        print_message(messages::in_place_failed(include_file_.copy_path()));
        return false;
    }
    return false;
  }

  // Says what the new version kept, and whether it may not survive a power
  // cut.
  void report() {
    const std::size_t in_entries =
        old_notes_ ? old_notes_->entries_given_notes() : 0;
    const std::size_t at_end =
        old_notes_ ? old_notes_->notes_left_over().size() : 0;
    print_message(messages::kept_summary(in_entries, at_end));
    if (outcome_ == ReplacementFile::Outcome::kNotDurable) {
      print_message(messages::kNotDurable.view());
    }
  }

  // After what failed: romcalls.h, or its absence, is as it was.
  void print_left_alone() const {
    print_message(include_existed_ ? messages::kLeftAsItWas.view()
                                   : messages::kNotCreated.view());
  }

  InputFile entry_list_;
  ReplacementFile include_file_;
  bool include_existed_ = false;
  std::unique_ptr<OldNotes> old_notes_;
  ReplacementFile::Outcome outcome_ = ReplacementFile::Outcome::kWriteFailed;
};

}  // namespace

int run_converter_keeping_notes() { return KeepingRun().run(); }

}  // namespace mkromcalls
