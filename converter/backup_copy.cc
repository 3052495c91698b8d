#include "backup_copy.h"

#include <cstddef>
#include <memory>
#include <new>
#include <optional>

#include "file_identity.h"
#include "file_streams.h"
#include "replacement_file.h"

namespace mkromcalls {

namespace {

// Read and written a block at a time: the copy's memory does not grow with
// the file.
constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

}  // namespace

bool keep_copy(const char* path, const char* copy) {
  InputFile original;
  if (!original.open(path)) return false;
  // A copy that is the file itself would be emptied with it.
  const std::optional<FileIdentity> identity = original.identity();
  if (!identity || identity == identity_of(copy)) return false;
  ReplacementFile replacement;
  const ReplacementFile::Found found = replacement.open(copy);
  if (found != ReplacementFile::Found::kFile &&
      found != ReplacementFile::Found::kNothing) {
    return false;
  }
  const std::unique_ptr<char[]> block(new (std::nothrow) char[kCopyBlock]);
  if (block == nullptr || !replacement.start()) return false;
  for (;;) {
    const std::ptrdiff_t size = original.read(block.get(), kCopyBlock);
    if (size == 0) break;
    if (size < 0 ||
        !replacement.write(block.get(), static_cast<std::size_t>(size))) {
      replacement.discard();
      return false;
    }
  }
  switch (replacement.commit()) {
    case ReplacementFile::Outcome::kUnchanged:
    case ReplacementFile::Outcome::kReplaced:
    case ReplacementFile::Outcome::kWrittenInPlace:
      return true;
    case ReplacementFile::Outcome::kWriteFailed:
    case ReplacementFile::Outcome::kChanged:
    case ReplacementFile::Outcome::kInPlaceFailed:
    case ReplacementFile::Outcome::kNotDurable:
      break;
  }
  return false;
}

}  // namespace mkromcalls
