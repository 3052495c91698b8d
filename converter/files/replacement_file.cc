// The parts of replacing a file that are the same on every platform: the
// names of the files made beside it, and the comparison of the new version
// with the one on disk.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "files/replacement_file.h"

namespace mkromcalls {

namespace {

// The tool's name in the marks: a person's copy of the file (NAME.new-backup,
// NAME.saved-1) never looks like one of the tool's own.
constexpr std::string_view kTemporaryMark = ".mkromcalls-new-";
constexpr std::string_view kCopyMark = ".mkromcalls-saved-";
constexpr std::size_t kLetters = 6;

bool is_name_with(std::string_view name, std::string_view base,
                  std::string_view mark) {
  if (name.size() != base.size() + mark.size() + kLetters ||
      name.substr(0, base.size()) != base ||
      name.substr(base.size(), mark.size()) != mark) {
    return false;
  }
  const std::string_view letters = name.substr(base.size() + mark.size());
  return std::all_of(letters.begin(), letters.end(), [](char letter) {
    return letter >= 'a' && letter <= 'z';
  });
}

}  // namespace

void ReplacementFile::start_over(std::string target,
                                 std::string_view separators) {
  discard();
  close_current();
  copy_.clear();
  target_exists_ = false;
  target_ = std::move(target);
  const std::size_t slash = target_.find_last_of(separators);
  prefix_ = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  base_ = target_.substr(prefix_.size());
  folder_ = prefix_.empty() ? "." : prefix_;
}

void ReplacementFile::lock_folder(RunLock* turns, WaitNotice notice) const {
  if (turns == nullptr) return;
  const RunLock::Kind kind = purpose_ == Purpose::kCompare
                                 ? RunLock::Kind::kShared
                                 : RunLock::Kind::kExclusive;
  // Without a lock (a file system that has none) the run goes on as it did
  // before runs took turns: its checks of the file still see another's
  // change.
  turns->take(folder_, kind, notice, shown_folder_);
}

ReplacementFile::Found ReplacementFile::note_stamp() {
  const std::optional<FileStamp> stamp = stamp_of_open_file(current_.handle);
  if (!stamp) {
    close_current();
    return Found::kUnreadable;
  }
  stamp_ = *stamp;
  target_exists_ = true;
  return Found::kFile;
}

namespace {

// Bytes of the version on disk compared at a time.
// As large as the blocks the writer hands over while they are small.
constexpr std::size_t kCompareBlock = std::size_t{32} * 1024;

}  // namespace

bool ReplacementFile::make_room_to_compare() {
  if (compared_ == nullptr) {
    compared_.reset(new (std::nothrow) char[kCompareBlock]);
  }
  out_of_memory_ = compared_ == nullptr;
  return !out_of_memory_;
}

bool ReplacementFile::write(const char* data, std::size_t size) {
  try {
    return write_or_throw(data, size);
  } catch (const std::bad_alloc&) {
    out_of_memory_ = true;
    failed_ = true;
    return false;
  }
}

bool ReplacementFile::write_or_throw(const char* data, std::size_t size) {
  if (failed_) return false;
  if (!differs_) {
    if (same_bytes(data, size) == size) {
      written_ += size;
      return true;
    }
    if (!begin_to_differ()) {
      failed_ = true;
      return false;
    }
  }
  if (purpose_ == Purpose::kCompare) return true;
  if (handle_ == -1 || !write_to_temporary(data, size)) {
    failed_ = true;
    return false;
  }
  written_ += size;
  return true;
}

std::size_t ReplacementFile::same_bytes(const char* data, std::size_t size) {
  if (compared_ == nullptr) compared_.reset(new char[kCompareBlock]);
  std::size_t same = 0;
  while (same < size) {
    const std::size_t wanted = std::min(size - same, kCompareBlock);
    const std::ptrdiff_t got =
        read_current_at(written_ + same, compared_.get(), wanted);
    if (got <= 0 || std::memcmp(compared_.get(), data + same,
                                static_cast<std::size_t>(got)) != 0) {
      return same;
    }
    same += static_cast<std::size_t>(got);
  }
  return same;
}

bool ReplacementFile::begin_to_differ() {
  differs_ = true;
  if (purpose_ == Purpose::kCompare) return true;
  // The rights are asked only now that something must be written: a file
  // that is up to date needs none, in a read-only checkout say.
  if (target_exists_ && !may_write_file()) {
    not_writable_ = true;
    return false;
  }
  if (!folder_allows_files() || !make_temporary()) {
    creation_failed_ = true;
    return false;
  }
  // The bytes so far were the version on disk's: they are copied from it.
  return copy_current_into_temporary(written_);
}

std::optional<ReplacementFile::Outcome> ReplacementFile::settle_while_same() {
  if (failed_ || differs_) return std::nullopt;
  // The bytes written are the file's: the same file, if no more follows.
  if (written_ == stamp_.size) {
    return unchanged() || path_holds_new_version() ? Outcome::kUnchanged
                                                   : Outcome::kChanged;
  }
  // The new version is shorter: it differs from here.
  if (!begin_to_differ()) {
    discard();
    return Outcome::kWriteFailed;
  }
  return std::nullopt;
}

bool ReplacementFile::copy_through_memory(std::uint64_t from,
                                          std::uint64_t size) {
  if (compared_ == nullptr) compared_.reset(new char[kCompareBlock]);
  for (std::uint64_t at = from; at < size;) {
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(size - at, kCompareBlock));
    const std::ptrdiff_t got = read_current_at(at, compared_.get(), wanted);
    if (got <= 0 ||
        !write_to_temporary(compared_.get(), static_cast<std::size_t>(got))) {
      return false;
    }
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool ReplacementFile::up_to_date() const {
  return target_exists_ && !differs_ && !failed_ && written_ == stamp_.size &&
         unchanged();
}

std::string temporary_name(std::string_view base, std::string_view letters) {
  std::string name(base);
  name += kTemporaryMark;
  name += letters;
  return name;
}

std::string copy_name(std::string_view base, std::string_view letters) {
  std::string name(base);
  name += kCopyMark;
  name += letters;
  return name;
}

bool is_temporary_name(std::string_view name, std::string_view base) {
  return is_name_with(name, base, kTemporaryMark);
}

bool is_copy_name(std::string_view name, std::string_view base) {
  return is_name_with(name, base, kCopyMark);
}

std::string random_letters(std::uint64_t& seed) {
  std::string letters;
  for (std::size_t letter = 0; letter < kLetters; ++letter) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    letters += static_cast<char>('a' + (seed >> 33) % 26);
  }
  return letters;
}

}  // namespace mkromcalls
