#include "files/backup_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "files/file_at_offsets.h"
#include "files/folder_names.h"
#include "files/replacement_file.h"

namespace mkromcalls {

namespace {

// Read and written a block at a time: the copy's memory does not grow with
// the file.
constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

// Names taken by others between the listing and the copy's naming, past
// which the run gives up.
constexpr int kMostTries = 100;

// The N of `name` when it is `base.~N~`, N digits without a leading zero
// that fit; 0 otherwise.
unsigned long copy_number_of(std::string_view name, std::string_view base) {
  constexpr std::string_view kOpen = ".~";
  if (name.size() < base.size() + kOpen.size() + 2 ||
      name.substr(0, base.size()) != base ||
      name.substr(base.size(), kOpen.size()) != kOpen || name.back() != '~') {
    return 0;
  }
  const std::string_view digits = name.substr(
      base.size() + kOpen.size(), name.size() - base.size() - kOpen.size() - 1);
  constexpr std::size_t kMostDigits = 9;
  if (digits.size() > kMostDigits || digits.front() == '0' ||
      !std::all_of(digits.begin(), digits.end(),
                   [](char digit) { return digit >= '0' && digit <= '9'; })) {
    return 0;
  }
  return std::stoul(std::string(digits));
}

// Writes the whole of `original` as a new file under `name`: true when it
// is there; `taken` when another file had the name first. A read that fails
// makes no copy.
bool copy_into(const FileAtOffsets& original, const std::string& name,
               char* block, bool& taken) {
  taken = false;
  ReplacementFile copy;
  const ReplacementFile::Found found =
      copy.open(name.c_str(), ReplacementFile::Purpose::kCreate);
  if (found == ReplacementFile::Found::kNotAFile) {
    taken = true;
    return false;
  }
  if (found != ReplacementFile::Found::kNothing || !copy.start()) return false;
  for (std::uint64_t at = 0;;) {
    const std::ptrdiff_t size = original.read_at(at, block, kCopyBlock);
    if (size == 0) break;
    if (size < 0 || !copy.write(block, static_cast<std::size_t>(size))) {
      copy.discard();
      return false;
    }
    at += static_cast<std::uint64_t>(size);
  }
  switch (copy.commit()) {
    case ReplacementFile::Outcome::kReplaced:
      return true;
    case ReplacementFile::Outcome::kChanged:
      taken = true;
      return false;
    default:
      return false;
  }
}

}  // namespace

std::string next_copy_name(std::string_view base,
                           const std::vector<std::string>& names) {
  std::string simple(base);
  simple += '~';
  if (std::find(names.begin(), names.end(), simple) == names.end()) {
    return simple;
  }
  unsigned long highest = 0;
  for (const std::string& name : names) {
    highest = std::max(highest, copy_number_of(name, base));
  }
  return std::string(base) + ".~" + std::to_string(highest + 1) + "~";
}

std::optional<std::string> keep_copy(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string prefix =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = path.substr(prefix.size());
  const std::unique_ptr<char[]> block(new (std::nothrow) char[kCopyBlock]);
  if (block == nullptr) return std::nullopt;
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    const std::optional<std::vector<std::string>> names =
        names_in_folder(prefix.empty() ? "." : prefix);
    if (!names) return std::nullopt;
    const std::string name = prefix + next_copy_name(base, *names);
    FileAtOffsets original;
    if (!original.open(path.c_str())) return std::nullopt;
    bool taken = false;
    if (copy_into(original, name, block.get(), taken)) return name;
    if (!taken) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace mkromcalls
