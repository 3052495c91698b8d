// Replacing a file the way a careful editor saves one: the version on disk
// is read once and watched; the new version is written beside it, reaches
// the disk, and takes the file's place in one step, only once it is
// complete and only while the file is still the version that was read. A
// new version that is the version on disk, byte for byte, touches nothing.
#ifndef MKROMCALLS_FILES_REPLACEMENT_FILE_H_
#define MKROMCALLS_FILES_REPLACEMENT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_streams.h"
#include "files/file_identity.h"
#include "files/run_lock.h"

namespace mkromcalls {

/// A new version of one file, written as a byte sink.
///
/// Until `commit`, the file itself is untouched. While the bytes written are
/// the version on disk's, nothing is written: the new version is compared
/// with it as it comes. From the first byte that differs, it is a temporary
/// file beside it, named after it (`NAME.mkromcalls-new-` and six letters),
/// which is removed on every way out: `discard`, destruction, and what ends
/// a run from outside (SIGHUP, SIGINT, SIGQUIT and SIGTERM, unless the run
/// was started with them ignored; on Windows Ctrl+C, Ctrl+Break and closing
/// the console). A run that is killed outright leaves its temporary file;
/// the next `open` of the same file removes it, telling it from a live
/// run's by the lock each run holds on its own (on Windows: a live run
/// holds its file open, and an open file cannot be deleted).
///
/// Where a rename would change what the file is (another owner or group
/// than this process can give a new file, access lists or extended
/// attributes, more than one hard link), `commit` writes the new version
/// into the file itself instead, keeping a complete copy of it
/// (`NAME.mkromcalls-saved-` and six letters) until that has succeeded.
///
/// Only files under these names, which carry the tool's name, are the
/// tool's: the names of older versions (`NAME.new-`, `NAME.saved-`), which
/// a person may have chosen too, are never removed or taken for a copy.
///
/// Runs on one folder take turns where `open` is given their lock (see
/// run_lock.h): a replacement holds it from `open` on, and a comparison
/// shares it with other comparisons; so a later run reads the file only
/// once an earlier one has put its new version in place.
class ReplacementFile : public ByteSink {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() override;

  /// What `open` found at the path.
  enum class Found {
    kFile,        ///< a plain file, open to be read through `current`
    kNothing,     ///< no file yet: the new version will be the first
    kNotAFile,    ///< a folder, a device, a loop of links: nothing to replace
    kUnreadable,  ///< a file that could not be opened for reading
    kCopyLeft,    ///< `copy_path` holds a complete new version, left by a
                  ///< run that was stopped while it wrote the file in place
    kBusy,        ///< another run is writing the file in place right now
  };

  /// What the new version is for.
  enum class Purpose {
    kReplace,  ///< to take the file's place
    kCompare,  ///< only to be compared with it: nothing is ever written
    kCreate,   ///< to be a new file under a name that is free: `commit`
               ///< never puts it in the place of a file that took the
               ///< name meanwhile (kChanged), even in its last instant
  };

  /// Looks at the file `path` leads to, symbolic links followed (the file a
  /// link points to is the one replaced; the link stays a link; to create,
  /// `path` itself, where a link is a file like any other), takes
  /// `turns`, where given, for its folder, waiting for a run that holds it
  /// (and telling `notice`, where given, once that lasts), removes the
  /// temporary files that dead runs left beside it, and opens it for
  /// reading and notes how it stands. To compare only, it removes nothing.
  /// The right to write the file or its folder is not asked here: a file
  /// that is up to date needs none (see `not_writable`). `turns` must
  /// outlast this file's work: the run that owns both holds the lock. To
  /// create, it finds kNothing where the name is free and kNotAFile where
  /// anything has it.
  Found open(const char* path, Purpose purpose = Purpose::kReplace,
             RunLock* turns = nullptr, WaitNotice notice = nullptr);

  /// The version on disk, from its start, while `open` found kFile; reads
  /// nothing otherwise.
  ByteSource& current() { return current_; }

  /// False where `start` closes the version on disk, as on Windows, where
  /// a file held open cannot be replaced: there it is read before `start`.
#if defined(_WIN32)
  static constexpr bool kCurrentReadableAfterStart = false;
#else
  static constexpr bool kCurrentReadableAfterStart = true;
#endif

  /// The size of the version `open` found.
  std::uint64_t current_size() const { return stamp_.size; }

  /// Reads up to `size` bytes of the version on disk at `offset`, apart
  /// from what `current` reads; how many, 0 at its end, -1 when the read
  /// failed or there is no such version.
  std::ptrdiff_t read_current_at(std::uint64_t offset, char* buffer,
                                 std::size_t size);

  /// True while the path still leads to the version `open` found, unchanged
  /// (or, when it found nothing, still to nothing).
  bool unchanged() const;

  /// Gets ready for the new version: where there is no file yet, makes the
  /// temporary file. False when that fails (see `not_writable`,
  /// `creation_failed` and `out_of_memory`).
  bool start();

  /// Takes the next bytes of the new version. While they are the version on
  /// disk's, byte for byte, nothing is written; at the first that differ,
  /// the temporary file is made and given the bytes that were the same, and
  /// from then on the bytes go into it (or, to compare only, nowhere).
  /// False once they, or any before, could not be written.
  bool write(const char* data, std::size_t size) override;
  // The same, which may throw std::bad_alloc.
  bool write_or_throw(const char* data, std::size_t size);

  /// True while every byte written is the version on disk's, at its place.
  bool same_so_far() const { return !differs_; }

  /// True when the new version, as far as written, is the version on disk,
  /// which has not changed since `open`: the file is up to date.
  bool up_to_date() const;

  /// True when the new version differs from the file, and a write failed
  /// before anything was written because this process may not write the
  /// file, as the plain run could not either (read-only, someone else's).
  bool not_writable() const { return not_writable_; }
  /// True when a write failed because the temporary file could not be made
  /// (the folder is read-only, full, or not this process's to write).
  bool creation_failed() const { return creation_failed_; }
  /// True when `start` or a write failed for lack of memory. Nothing they
  /// do throws: they may run on the write thread.
  bool out_of_memory() const { return out_of_memory_; }

  /// How `commit` ended.
  enum class Outcome {
    kUnchanged,       ///< the new version is the file as it stands, byte for
                      ///< byte (as it was, or as someone else made it
                      ///< meanwhile): nothing was written
    kReplaced,        ///< the new version took the file's place
    kWrittenInPlace,  ///< the new version was written into the file itself
    kWriteFailed,     ///< a write or sync failed; the file is as it was
    kChanged,         ///< the file changed since `open`; it is as the other
                      ///< writer left it, and the new version is gone
    kInPlaceFailed,   ///< writing into the file failed part way; the
                      ///< complete new version is in `copy_path`
    kNotDurable,      ///< replaced, but the folder could not be synced: the
                      ///< change may not survive a power cut
  };

  /// Syncs the complete new version and puts it in the file's place, by a
  /// rename or by a write in place (see the class comment), once the file
  /// is checked to be unchanged; where the new version is the file as it
  /// stands, does nothing and says so. A file that changed meanwhile into
  /// exactly the new version is no change to refuse: nothing is written.
  /// Whatever the outcome, no temporary file is left but the copy that
  /// kInPlaceFailed names. A signal that would end the run waits while the file
  /// is replaced and its folder synced, and ends it as soon as `commit`
  /// returns.
  Outcome commit();

  /// Removes the temporary file, if any; the file stays as it was.
  void discard();

  /// The folder the new version is made in, as a path to show a person.
  const std::string& folder() const { return shown_folder_; }
  /// The copy that kCopyLeft or kInPlaceFailed names.
  const std::string& copy_path() const { return copy_; }
  /// The temporary file's path while there is one; empty otherwise.
  const std::string& temporary_path() const { return temporary_; }

 private:
  // The version on disk, read through the handle `open` made.
  class Current : public ByteSource {
   public:
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override;
    std::intptr_t handle = -1;
  };

  Outcome write_in_place();
  // Puts the complete temporary file under the target's name where that
  // is still free: kReplaced (or kNotDurable), kChanged where the name is
  // taken, kWriteFailed otherwise.
  Outcome publish_new();
  void close_current();
  // True when the folder lets this process make a file in it.
  bool folder_allows_files() const;
  // True when this process may write the file found, as the plain run
  // would.
  bool may_write_file() const;
  // Makes the temporary file; false when that fails.
  bool make_temporary();
  // The new version differs from the version on disk from here: makes the
  // temporary file, and copies into it the bytes so far, which were the
  // same. False when that fails.
  bool begin_to_differ();
  // At commit, while no byte has differed: kUnchanged or kChanged when the
  // new version is the whole file, kWriteFailed when the temporary file
  // for a file longer than it cannot be made; none when the commit goes on.
  std::optional<Outcome> settle_while_same();
  // How many of the `size` bytes at `data` are the version on disk's at the
  // place where the new version stands.
  std::size_t same_bytes(const char* data, std::size_t size);
  // Writes all `size` bytes into the temporary file; false when that fails.
  bool write_to_temporary(const char* data, std::size_t size);
  // Copies the first `size` bytes of the version on disk into the temporary
  // file, which holds none yet; false when that fails.
  bool copy_current_into_temporary(std::uint64_t size);
  // The same through memory, from byte `from` on, where the system has no
  // copy of its own.
  bool copy_through_memory(std::uint64_t from, std::uint64_t size);
  // Forgets the last target, and notes its folder and name for `target`,
  // a path whose folders end in one of `separators`.
  void start_over(std::string target, std::string_view separators);
  // Makes room to compare the version on disk a block at a time; false,
  // and `out_of_memory_`, where there is none.
  bool make_room_to_compare();
  // Takes `turns`, where given, for the folder, as `purpose_` asks.
  void lock_folder(RunLock* turns, WaitNotice notice) const;
  // True when the path leads to a plain file that holds exactly the new
  // version: the temporary file's bytes or, while nothing has differed,
  // the version `open` found.
  bool path_holds_new_version() const;
  // Notes how the file open as `current_` stands; kUnreadable when the
  // system cannot tell, and then the file is closed.
  Found note_stamp();

  std::string target_;  // the file replaced, links followed
  std::string prefix_;  // the target's folder as a prefix: empty or ending in /
  std::string folder_;  // the same as a folder's path
  std::string shown_folder_;
  std::string base_;  // the target's name within its folder
  std::string copy_;
  std::string temporary_;
  std::string letters_;  // the six that tell this run's files apart
  Current current_;
  bool target_exists_ = false;
  FileStamp stamp_;  // how the target stood at `open`
  Purpose purpose_ = Purpose::kReplace;
  std::intptr_t handle_ = -1;
  bool failed_ = false;
  bool not_writable_ = false;
  bool creation_failed_ = false;
  bool out_of_memory_ = false;
  bool differs_ = false;
  std::uint64_t written_ = 0;         // the bytes of the new version so far
  std::unique_ptr<char[]> compared_;  // the version on disk, a block of it
};

/// The name of a temporary file of this run's for the file named `base`.
std::string temporary_name(std::string_view base, std::string_view letters);
/// The name of the copy kept while a file named `base` is written in place.
std::string copy_name(std::string_view base, std::string_view letters);
/// True when `name` is one of `temporary_name(base, ...)`.
bool is_temporary_name(std::string_view name, std::string_view base);
/// True when `name` is one of `copy_name(base, ...)`.
bool is_copy_name(std::string_view name, std::string_view base);
/// Six letters from a to z, from `seed` onwards; `seed` moves on.
std::string random_letters(std::uint64_t& seed);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_REPLACEMENT_FILE_H_
