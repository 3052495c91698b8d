#include "format/name_table.h"

namespace mkromcalls {

namespace {

// FNV-1a: names are short, and this spreads them well enough.
std::uint32_t hash_of(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : name) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  }
  return hash;
}

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

std::size_t NameTable::slot_of(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash_of(name) & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0 || this->name(slot - 1) == name) return at;
  }
}

std::optional<std::uint32_t> NameTable::find(std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t slot = slots_[slot_of(name)];
  if (slot == 0) return std::nullopt;
  return slot - 1;
}

std::uint32_t NameTable::add(std::string_view name, bool* added) {
  if (2 * (placed_.size() + 1) > slots_.size()) grow();
  std::uint32_t& slot = slots_[slot_of(name)];
  if (added != nullptr) *added = slot == 0;
  if (slot == 0) {
    placed_.push_back({static_cast<std::uint32_t>(bytes_.size()),
                       static_cast<std::uint32_t>(name.size())});
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    slot = static_cast<std::uint32_t>(placed_.size());
  }
  return slot - 1;
}

void NameTable::grow() {
  std::vector<std::uint32_t> grown(
      slots_.empty() ? kFirstSlots : 2 * slots_.size(), 0);
  const std::size_t mask = grown.size() - 1;
  for (const std::uint32_t slot : slots_) {
    if (slot == 0) continue;
    std::size_t at = hash_of(name(slot - 1)) & mask;
    while (grown[at] != 0) at = (at + 1) & mask;
    grown[at] = slot;
  }
  slots_.swap(grown);
}

}  // namespace mkromcalls
