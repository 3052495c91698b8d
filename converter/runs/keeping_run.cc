#include "runs/keeping_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_at_offsets.h"
#include "files/file_streams.h"
#include "files/replacement_file.h"
#include "files/run_lock.h"
#include "files/write_behind.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "old_file/line_ends.h"
#include "old_file/notes_from_other.h"
#include "old_file/old_notes.h"
#include "old_file/renames.h"
#include "report/change_report.h"
#include "report/record_survey.h"
#include "report/unified_diff.h"
#include "runs/run_steps.h"

namespace mkromcalls {

namespace {

// Hands every byte on to `target` and keeps a copy of them, up to
// kMostShownInDiff and as far as memory allows; past that it keeps none,
// and says why. It may run on the write thread: nothing it does there
// throws.
class CopyingSink : public ByteSink {
 public:
  // `expected`: about how many bytes will come, room made for them at the
  // first write, once the conversion holds what it needs: the check's
  // answer comes before the copy.
  CopyingSink(ByteSink& target, std::uint64_t expected)
      : target_(target), expected_(expected) {}

  bool write(const char* data, std::size_t size) override {
    if (!too_large_ && !out_of_memory_) {
      if (copy_.size() + size > kMostShownInDiff) {
        too_large_ = true;
        std::string().swap(copy_);
      } else {
        try {
          if (copy_.empty()) {
            copy_.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(expected_, kMostShownInDiff)));
          }
          copy_.append(data, size);
        } catch (const std::bad_alloc&) {
          out_of_memory_ = true;
          std::string().swap(copy_);
        }
      }
    }
    return target_.write(data, size);
  }
  bool finish() override { return target_.finish(); }
  bool holds_writes() const override { return target_.holds_writes(); }

  bool too_large() const { return too_large_; }
  bool out_of_memory() const { return out_of_memory_; }
  const std::string& copy() const { return copy_; }

 private:
  ByteSink& target_;
  std::uint64_t expected_;
  std::string copy_;
  bool too_large_ = false;
  bool out_of_memory_ = false;
};

// Read at a time for the diff.
constexpr std::size_t kWholeReadBlock = std::size_t{64} * 1024;

// The message that says a version is too large to show names the size.
static_assert(kMostShownInDiff == std::size_t{64} * 1024 * 1024,
              "messages::kTooLargeToShow says 64 MiB");

// How reading a version whole for the diff went.
enum class WholeRead { kRead, kTooLarge, kUnreadable, kOutOfMemory };

// Reads the whole of the file at `path` into `bytes`, if it can be read and
// holds at most kMostShownInDiff bytes; `expected`, its size as it was
// found, is made room for at once.
WholeRead read_whole(const char* path, std::uint64_t expected,
                     std::string& bytes) {
  InputFile file;
  if (!file.open(path)) {
    return file.out_of_memory() ? WholeRead::kOutOfMemory
                                : WholeRead::kUnreadable;
  }
  if (expected > kMostShownInDiff) return WholeRead::kTooLarge;
  try {
    bytes.reserve(static_cast<std::size_t>(expected));
    std::unique_ptr<char[]> block(new char[kWholeReadBlock]);
    for (;;) {
      const std::ptrdiff_t size = file.read(block.get(), kWholeReadBlock);
      if (size < 0) return WholeRead::kUnreadable;
      if (size == 0) return WholeRead::kRead;
      if (bytes.size() + static_cast<std::size_t>(size) > kMostShownInDiff) {
        return WholeRead::kTooLarge;
      }
      bytes.append(block.get(), static_cast<std::size_t>(size));
    }
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    return WholeRead::kOutOfMemory;
  }
}

// The version of romcalls.h on disk from its start, read apart from the
// reader of its notes.
class CurrentFromStart : public ByteSource {
 public:
  explicit CurrentFromStart(ReplacementFile& file) : file_(file) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    const std::ptrdiff_t size = file_.read_current_at(at_, buffer, capacity);
    if (size > 0) at_ += static_cast<std::uint64_t>(size);
    return size;
  }

 private:
  ReplacementFile& file_;
  std::uint64_t at_ = 0;
};

// Says that the run waits for another one's lock.
void print_waiting(std::string_view folder) {
  print_message(messages::waiting_for_run(folder));
}

// A run that keeps notes, or that checks whether romcalls.h is what such a
// run would make, as its steps. Each step returns false when the run ends
// there, having said why; until `replace`, romcalls.h is as it was, and no
// file is left beside it. A check writes nothing at all.
class KeepingRun {
 public:
  KeepingRun(bool check, const KeepingOptions& options)
      : check_(check),
        diff_(check && options.diff),
        quiet_(options.quiet),
        context_(options.context),
        options_(options),
        changes_(check ? ChangeReport::Mood::kWould
                       : ChangeReport::Mood::kDone) {}

  int run() {
    try {
      if (open() && read() && convert() && replace()) report();
    } catch (const std::bad_alloc&) {
      // What throws comes before romcalls.h is replaced, and the report
      // catches its own: the file is as it was.
      include_file_.discard();
      print_message(messages::kOutOfMemory);
      print_left_alone();
      fail();
    }
    return status_;
  }

 private:
  // Opens exec.inc, and romcalls.h as it stands.
  bool open() {
    if (!open_entry_list(entry_list_)) return fail();
    const ReplacementFile::Purpose purpose =
        check_ ? ReplacementFile::Purpose::kCompare
               : ReplacementFile::Purpose::kReplace;
    switch (include_file_.open(kIncludeFilePath, purpose, &turns_,
                               quiet_ ? nullptr : print_waiting)) {
      case ReplacementFile::Found::kNothing:
        return true;
      case ReplacementFile::Found::kFile:
        include_existed_ = true;
        return true;
      case ReplacementFile::Found::kNotAFile:
        print_message(messages::kCannotOpenOutput);
        return fail();
      case ReplacementFile::Found::kUnreadable:
        print_message(messages::kCannotReadInclude);
        return fail();
      case ReplacementFile::Found::kCopyLeft:
        print_message(messages::copy_left(include_file_.copy_path()));
        if (!check_) print_message(messages::kLeftAsItWas);
        return fail();
      case ReplacementFile::Found::kBusy:
        print_changed();
        return fail();
    }
    return fail();
  }

  // Reads the old file's header and what stands before its first block:
  // the rest is read as the entries ask for their notes. Where the old
  // file cannot stay open while the new one is made, all of it.
  bool read() {
    try {
      // An empty file, as a failed plain run leaves, holds no notes.
      if (!include_existed_ || include_file_.current_size() == 0) {
        old_notes_ = OldNotes::none();
      } else {
        // The new version keeps the old one's line ends: known before its
        // first byte is made.
        CurrentFromStart from_start(include_file_);
        line_ends_ = line_ends_of(from_start);
        old_notes_ = OldNotes::read(include_file_.current());
        if (old_notes_ && !ReplacementFile::kCurrentReadableAfterStart) {
          old_notes_->read_to_end();
        }
      }
    } catch (const std::bad_alloc&) {
      print_message(messages::kOutOfMemory);
      return fail();
    }
    if (!old_notes_) {
      print_message(messages::kForeignInclude);
      return fail();
    }
    if (!options_.renames.empty()) {
      renames_ = std::make_unique<Renames>(*old_notes_, options_.renames);
      old_notes_->add_step(*renames_);
    }
    if (options_.notes_from_given && !read_other_notes()) return fail();
    if (old_notes_->read_failed()) {
      print_message(messages::kCannotReadInclude);
      return fail();
    }
    // A file written while it was read may have been read half old, half
    // new: only what was read whole is carried over.
    if (!include_file_.unchanged()) {
      print_changed();
      return fail();
    }
    return true;
  }

  // Reads the whole of the file of --notes-from, for the entries that have
  // no notes here; false, having said why, when it cannot be read or was
  // not written by the tool.
  bool read_other_notes() {
    const std::string path(options_.notes_from);
    if (!other_file_.open(path.c_str())) {
      print_message(other_file_.out_of_memory()
                        ? messages::kOutOfMemory
                        : messages::cannot_read_other(options_.notes_from));
      return false;
    }
    other_notes_ = OldNotes::read(other_file_);
    if (other_notes_) other_notes_->read_to_end();
    other_file_.close();
    if (!other_notes_ || other_notes_->read_failed()) {
      print_message(other_notes_
                        ? messages::cannot_read_other(options_.notes_from)
                        : messages::foreign_other(options_.notes_from));
      return false;
    }
    from_other_ = std::make_unique<NotesFromOther>(*other_notes_);
    old_notes_->add_step(*from_other_);
    changes_.notes_from(options_.notes_from);
    return true;
  }

  // Says why a rename asked for cannot be made, where one cannot.
  bool renames_refused() const {
    if (!renames_) return false;
    const std::optional<Renames::Refusal> refused = renames_->refused();
    if (!refused) return false;
    const std::string_view old_name = refused->rename.old_name;
    const std::string_view new_name = refused->rename.new_name;
    using Problem = Renames::Problem;
    messages::RenameTrouble trouble = messages::RenameTrouble::kOldHasNoNotes;
    switch (refused->problem) {
      case Problem::kOldHasNoNotes:
        trouble = messages::RenameTrouble::kOldHasNoNotes;
        break;
      case Problem::kNewNotInList:
        trouble = messages::RenameTrouble::kNewNotInList;
        break;
      case Problem::kNewHasNotes:
        trouble = messages::RenameTrouble::kNewHasNotes;
        break;
      case Problem::kOldInList:
        trouble = messages::RenameTrouble::kOldInList;
        break;
    }
    print_message(messages::rename_refused(old_name, new_name, trouble));
    return true;
  }

  // Makes the new version from the list and the notes, reading the rest of
  // the old file as it goes: compared with romcalls.h as it comes, and
  // written beside it from its first difference on.
  bool convert() {
    if (!include_file_.start()) {
      if (include_file_.out_of_memory()) {
        print_message(messages::kOutOfMemory);
        print_left_alone();
      } else {
        print_refusal();
      }
      return fail();
    }
    ConversionResult& result = conversion_;
    try {
      // The list read again at the places its records stand, to tell
      // those that give no entry; a list that is no plain file (a pipe)
      // is read once, and its records are not told.
      if (list_bytes_.open(kEntryListPath)) {
        survey_ = std::make_unique<RecordSurvey>(list_bytes_);
      } else if (list_bytes_.out_of_memory()) {
        throw std::bad_alloc();
      }
      if (diff_) {
        new_version_ = std::make_unique<CopyingSink>(
            include_file_, include_file_.current_size());
      }
      ByteSink& file = diff_ ? static_cast<ByteSink&>(*new_version_)
                             : static_cast<ByteSink&>(include_file_);
      LfSink lf_only(file);
      WriteBehind writer(
          line_ends_ == LineEnds::kLf ? static_cast<ByteSink&>(lf_only) : file);
      result = mkromcalls::convert(
          entry_list_, writer, check_ || quiet_ ? nullptr : print_processing,
          old_notes_.get(), &changes_, survey_.get());
    } catch (const std::bad_alloc&) {
      result.out_of_memory = true;
    }
    if (include_file_.out_of_memory()) result.out_of_memory = true;
    entry_list_.close();
    // A new version made from part of the old file does not replace it.
    if (old_notes_->read_failed() && !result.out_of_memory) {
      include_file_.discard();
      print_message(messages::kCannotReadInclude);
      print_left_alone();
      return fail();
    }
    if (include_file_.not_writable() || include_file_.creation_failed()) {
      include_file_.discard();
      print_refusal();
      return fail();
    }
    if (result.out_of_memory || result.read_failed || result.write_failed ||
        result.outcome != KeySearch::Outcome::kFound) {
      include_file_.discard();
      report_failures(result, !result.write_failed);
      print_left_alone();
      return fail();
    }
    // Known only once every entry has come: a new version made without a
    // rename that was asked for does not replace the file.
    if (renames_refused()) {
      include_file_.discard();
      print_left_alone();
      return fail();
    }
    return true;
  }

  // Puts the complete new version in romcalls.h's place, unless it is the
  // file as it stands; a check only tells whether it is.
  bool replace() {
    if (check_) {
      if (include_existed_ && !include_file_.unchanged()) {
        print_changed();
        return fail();
      }
      return true;
    }
    outcome_ = include_file_.commit();
    switch (outcome_) {
      case ReplacementFile::Outcome::kUnchanged:
      case ReplacementFile::Outcome::kReplaced:
      case ReplacementFile::Outcome::kWrittenInPlace:
      case ReplacementFile::Outcome::kNotDurable:
        return true;
      case ReplacementFile::Outcome::kWriteFailed:
        if (include_file_.not_writable() || include_file_.creation_failed()) {
          print_refusal();
        } else {
          print_message(messages::kCannotWrite);
          print_left_alone();
        }
        return fail();
      case ReplacementFile::Outcome::kChanged:
        print_changed();
        return fail();
      case ReplacementFile::Outcome::kInPlaceFailed:
        print_message(messages::in_place_failed(include_file_.copy_path()));
        return fail();
    }
    return fail();
  }

  // Says what the new version kept, or whether romcalls.h is up to date,
  // and what the new list changed.
  void report() {
    if (check_) {
      // A file that does not assemble fails the gate, up to date or not.
      status_ = include_file_.up_to_date() && assembles() ? 0 : 1;
    } else if (outcome_ == ReplacementFile::Outcome::kNotDurable) {
      status_ = 1;
    }
    // Short of memory for the report's own lines, the run says so, and its
    // status stands.
    try {
      say_what_changed();
    } catch (const std::bad_alloc&) {
      print_message(messages::kOutOfMemory);
    }
    if (outcome_ == ReplacementFile::Outcome::kNotDurable) {
      print_message(messages::kNotDurable);
    }
    if (diff_) show_diff();
  }

  void say_what_changed() {
    const OldNotes::Differences found = old_notes_->differences();
    ChangeReport::Differences differences;
    differences.header = found.header;
    differences.credit_of_another_build = found.credit_of_another_build;
    differences.size_line = found.size_line;
    differences.lines_retired = found.lines_retired;
    differences.line_ends =
        found.other_line_ends && line_ends_ == LineEnds::kCrLf;
    changes_.differences(
        differences,
        include_existed_ &&
            (check_ ? !include_file_.up_to_date()
                    : outcome_ != ReplacementFile::Outcome::kUnchanged));
    if (check_) {
      say(status_ == 0                 ? messages::kCheckUpToDate
          : !include_existed_          ? messages::kCheckMissing
          : include_file_.up_to_date() ? messages::kCheckUpToDateButBroken
                                       : messages::kCheckWouldChange);
    } else {
      say(messages::kept_summary(
          conversion_.entries_given_notes,
          conversion_.sets_kept_before + conversion_.sets_of_gone_entries));
      if (outcome_ == ReplacementFile::Outcome::kUnchanged) {
        say(messages::kUpToDate);
      }
    }
    say(changes_.text());
    if (survey_) say(survey_->text());
  }

  // False when the new version would not assemble: a line of a person's
  // uses a gone entry, or a name given twice is defined twice.
  bool assembles() const {
    return !changes_.uses_gone_entries() &&
           !(survey_ && survey_->names_given_twice());
  }

  // The change as a unified diff, after the report; nothing where there is
  // none. Both versions are held whole, so a file past kMostShownInDiff is
  // not shown, nor where memory runs short, and the run says so in one
  // line, which stands for the diff and is printed even when quiet.
  void show_diff() {
    std::string old_version;
    const WholeRead read =
        include_existed_ ? read_whole(kIncludeFilePath,
                                      include_file_.current_size(), old_version)
                         : WholeRead::kRead;
    if (read == WholeRead::kTooLarge || new_version_->too_large()) {
      print_message(messages::kTooLargeToShow);
      return;
    }
    if (read == WholeRead::kOutOfMemory || new_version_->out_of_memory()) {
      print_message(messages::kNoMemoryToShow);
      return;
    }
    if (read == WholeRead::kUnreadable) {
      print_message(messages::kCannotReadToShow);
      return;
    }
    std::vector<DiffHunk> hunks;
    try {
      hunks = diff_texts(old_version, new_version_->copy(), context_);
    } catch (const std::bad_alloc&) {
      print_message(messages::kNoMemoryToShow);
      return;
    }
    PrintedInBlocks printed;
    write_unified_diff(
        messages::kOldVersionName, messages::kNewVersionName, hunks,
        [&printed](std::string_view text) { printed.print(text); });
  }

  // Prints a message that is not an ERROR's, unless the run is quiet.
  void say(std::string_view message) const {
    if (!quiet_) print_message(message);
  }

  // Ends the run with the status of a failure: the check could not tell,
  // the run that keeps notes did not do its work.
  bool fail() {
    status_ = check_ ? 2 : 1;
    return false;
  }

  void print_changed() const {
    print_message(check_ ? messages::kChangedDuringCheck : messages::kChanged);
  }

  // Says why the new version, which differs, could not be begun: the file
  // or its folder may not be written.
  void print_refusal() const {
    if (include_file_.not_writable()) {
      print_message(messages::kCannotOpenOutput);
    } else {
      print_message(messages::cannot_create_in(include_file_.folder()));
    }
    print_left_alone();
  }

  // After what failed: romcalls.h, or its absence, is as it was.
  void print_left_alone() const {
    if (check_) return;
    say(include_existed_ ? messages::kLeftAsItWas : messages::kNotCreated);
  }

  const bool check_;
  const bool diff_;
  const bool quiet_;
  const std::size_t context_;
  const KeepingOptions& options_;
  int status_ = 0;
  InputFile entry_list_;
  // Held until the run ends, after include_file_ is done with the folder.
  RunLock turns_;
  ReplacementFile include_file_;
  bool include_existed_ = false;
  // The file of --notes-from, read whole before the conversion.
  InputFile other_file_;
  std::unique_ptr<OldNotes> other_notes_;
  // Steps of old_notes_, declared before it, so that they outlive it.
  std::unique_ptr<NotesFromOther> from_other_;
  std::unique_ptr<Renames> renames_;
  // Declared after the notes it may take from, so that it goes first.
  std::unique_ptr<OldNotes> old_notes_;
  ConversionResult conversion_;
  LineEnds line_ends_ = LineEnds::kCrLf;
  ChangeReport changes_;
  // The list read at offsets, for the survey of its records.
  FileAtOffsets list_bytes_;
  std::unique_ptr<RecordSurvey> survey_;
  std::unique_ptr<CopyingSink> new_version_;  // with --diff
  ReplacementFile::Outcome outcome_ = ReplacementFile::Outcome::kUnchanged;
};

}  // namespace

int run_converter_keeping_notes(const KeepingOptions& options) {
  return KeepingRun(false, options).run();
}

int run_check(const KeepingOptions& options) {
  return KeepingRun(true, options).run();
}

}  // namespace mkromcalls
