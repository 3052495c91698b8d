/*
 * Moves the notes of an old name to the entry of its new name. The constructor indexes the whole
 * old file and claims a source for each rename, a block first and a kept set failing that. As
 * entries are taken, apply hands the claimed notes over and records which names turned up. After
 * the last entry, refused reads those records, so asking earlier could report a name as absent
 * that is still to come.
 */
#include "old_file/renames.h"

#include <cctype>
#include <string>

#include "format/include_format.h"
#include "format/include_lines.h"
#include "old_file/kept_section.h"

namespace mkromcalls {

namespace {

namespace format = include_format;

// True when `line` is a "; Function : " line that names `name`: the name
// ends there, or at a character that cannot go on a name.
bool names_entry(std::string_view line, std::string_view name) {
  if (line.substr(0, format::kFunctionStart.size()) != format::kFunctionStart) {
    return false;
  }
  line.remove_prefix(format::kFunctionStart.size());
  if (line.substr(0, name.size()) != name) return false;
  if (line.size() == name.size()) return true;
  // With the name BETA, "BETA (x)" goes on with a space and matches, while "BETA2 (x)" goes on
  // with a digit and does not. The cast matters because isalnum is undefined for negative char
  // values.
  const auto next = static_cast<unsigned char>(line[name.size()]);
  return !(std::isalnum(next) || next == '_');
}

}  // namespace

Renames::Renames(OldNotes& notes, std::span<const Rename> renames)
    : notes_(notes) {
  // Without the index the two searches below would find nothing.
  notes_.index_whole_file();
  OldFileParts& parts = notes_.parts();
  for (const Rename& rename : renames) {
    Renaming renaming;
    renaming.rename = rename;
    notes_.for_each_block_of(rename.old_name, [&](BlockPlace at) {
      OldFileParts::Block& block = parts.block_at(at);
      // The notes the kept section would keep of it: lines of a person's
      // among its own alone are no notes, and stay where they are.
      if (!block.has_notes && !parts.has_comments(block)) return false;
      renaming.block = at;
      block.notes_given = true;
      return true;
    });
    if (renaming.block == OldFileParts::kNone) {
      notes_.for_each_kept_set_of(rename.old_name, [&](OldFileParts::Index at) {
        OldFileParts::KeptSet& kept = parts.kept[at];
        // A set claimed by an earlier rename is passed over, so two renames cannot share one.
        if (kept.taken ||
            !can_take_back(lines_taken_back(kept, notes_.arena()))) {
          return false;
        }
        renaming.kept = at;
        kept.taken = true;
        return true;
      });
    }
    // A rename without a source is stored too, so that refused can report it.
    renamings_.push_back(renaming);
  }
}

void Renames::apply(std::string_view name, ForEntry& entry) {
  for (Renaming& renaming : renamings_) {
    // Checked before the new name and for every entry, so the old name is noticed wherever it
    // stands in the list.
    if (name == renaming.rename.old_name) renaming.old_taken = true;
    if (name != renaming.rename.new_name || renaming.new_taken) continue;
    renaming.new_taken = true;
    // Must come before give, which would make the carried notes look like the entry's own.
    renaming.new_has_notes =
        entry.origin == ForEntry::Origin::kKeptSet || entry.holds_anything();
    give(renaming, entry);
  }
}

std::optional<Renames::Refusal> Renames::refused() const {
  for (const Renaming& renaming : renamings_) {
    // When several problems apply, the first in this order is reported: a missing source comes
    // before a new name that no entry took.
    if (renaming.block == OldFileParts::kNone &&
        renaming.kept == OldFileParts::kNone) {
      return Refusal{renaming.rename, Problem::kOldHasNoNotes};
    }
    if (!renaming.new_taken) {
      return Refusal{renaming.rename, Problem::kNewNotInList};
    }
    if (renaming.new_has_notes) {
      return Refusal{renaming.rename, Problem::kNewHasNotes};
    }
    if (renaming.old_taken) {
      return Refusal{renaming.rename, Problem::kOldInList};
    }
  }
  return std::nullopt;
}

void Renames::give(const Renaming& renaming, ForEntry& entry) {
  OldFileParts& parts = notes_.parts();
  if (renaming.block != OldFileParts::kNone) {
    const OldFileParts::Block& block = parts.block_at(renaming.block);
    // A block may be claimed for its comments alone; the entry then gets additions and no lines.
    entry.notes.lines = std::nullopt;
    if (block.notes_kept) {
      entry.notes.lines = renamed_lines(block.notes, renaming.rename);
    }
    entry.notes.additions = block.additions == OldFileParts::kNone
                                ? nullptr
                                : &parts.additions[block.additions];
    entry.has_notes = block.has_notes;
  } else if (renaming.kept != OldFileParts::kNone) {
    // lines_taken_back is also handed the arena, and it finishes before renamed_lines opens its
    // piece there.
    entry.notes.lines = renamed_lines(
        lines_taken_back(parts.kept[renaming.kept], notes_.arena()),
        renaming.rename);
    entry.notes.additions = nullptr;
    entry.has_notes = true;
  } else {
    return;
  }
  entry.origin = ForEntry::Origin::kRenamed;
  entry.renamed_from = renaming.rename.old_name;
}

std::string_view Renames::renamed_lines(std::string_view notes,
                                        const Rename& rename) {
  NotesArena& arena = notes_.arena();
  arena.open();
  bool renamed = false;
  while (!notes.empty()) {
    const std::string_view line = include_lines::take_line(notes);
    // Only the first matching line changes. For BETA to BETA2, "; Function : BETA (x)" becomes ";
    // Function : BETA2 (x)", and later lines are copied unchanged.
    if (renamed || !names_entry(line, rename.old_name)) {
      arena.append_line(line);
      continue;
    }
    std::string named(format::kFunctionStart);
    named += rename.new_name;
    named +=
        line.substr(format::kFunctionStart.size() + rename.old_name.size());
    arena.append_line(named);
    renamed = true;
  }
  return arena.close();
}

}  // namespace mkromcalls
