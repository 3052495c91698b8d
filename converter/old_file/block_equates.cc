/*
 * Gathers a block's equate lines as plain text and, at the block's end, settles which are the
 * owner's and whether those match, byte for byte, what the tool would write. Ownership may move
 * with each line held, so nothing is judged until end, which reads the lines again against the
 * final owner. That same pass collects the additions, so keep_additions has to come after end and
 * before the next begin, which clears them.
 */
#include "old_file/block_equates.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

// The tool's own text of the equate of `form` for `name` at `call_number`.
std::string equate_as_written(std::size_t form, std::string_view name,
                              std::uint32_t call_number) {
  std::string text(format::kEquateForms[form].prefix);
  text += name;
  text += format::kEquateForms[form].pad;
  text += format::kEquateValue;
  text += call_number_digits(call_number);
  return text;
}

}  // namespace

void BlockEquates::begin(std::string_view name, std::size_t form,
                         std::optional<std::uint32_t> call_number) {
  // A copy: the line goes, and the name may lie in the reader's open piece,
  // whose room the block it makes may reuse.
  owner_.assign(name);
  owner_form_ = form;
  owner_call_ = call_number;
  for (std::string& addition : equate_additions_) addition.clear();
  for (std::string& lines : after_equate_) lines.clear();
  after_closing_.clear();
  equate_lines_.clear();
}

void BlockEquates::hold(const lines::Equate& equate, std::string_view line) {
  // Strictly smaller, so of two equates with the same prefix the first keeps the block. An owner
  // of kNoForm yields to whatever equate comes first, and the call number moves with the owner.
  if (equate.form < owner_form_) {
    owner_.assign(equate.name);
    owner_form_ = equate.form;
    owner_call_ = lines::call_number_in(equate.value);
  }
  // for_each_held reads the line again without checking the result, so only lines that read_equate
  // accepts may come here.
  equate_lines_.append(line);
  equate_lines_ += '\n';  // never in a line: the cutter ends lines there
}

std::optional<std::size_t> BlockEquates::owners_last_form() const {
  std::optional<std::size_t> last_form;
  for_each_held([&](const lines::Equate& held, std::string_view) {
    if (held.name == owner_ && (!last_form || held.form > *last_form)) {
      last_form = held.form;
    }
  });
  return last_form;
}

BlockEquates::Ending BlockEquates::end(const std::string_view* line,
                                       bool separators_as_written) {
  Ending ending;
  bool as_written = owner_call_.has_value() && separators_as_written &&
                    after_closing_.empty() && line != nullptr;
  std::size_t next_form = 0;
  for_each_held([&](const lines::Equate& equate, std::string_view equate_line) {
    if (equate.name != owner_) {
      ending.strays = true;
      return;
    }
    add_addition(equate);
    // The call number is dereferenced only while as_written holds, which its first value ties to
    // there being one.
    const std::string own =
        as_written ? equate_as_written(equate.form, owner_, *owner_call_)
                   : std::string();
    // The forms must come as 0, 1, 2 with no gap or repeat. Form 0 for ALPHA and 5 takes 31 bytes;
    // with a space and "; mine" after it the line has 38, which still counts as written.
    as_written = as_written && equate.form == next_form &&
                 equate_line.size() == own.size() + equate.addition.size() &&
                 equate_line.substr(0, own.size()) == own;
    ++next_form;
  });
  // Two equates alone would leave next_form at 2, short of kNoForm.
  as_written = as_written && !ending.strays && next_form == kNoForm;
  for (const std::string& lines : after_equate_) {
    as_written = as_written && lines.empty();
  }
  ending.as_written = as_written;
  return ending;
}

void BlockEquates::add_addition(const lines::Equate& equate) {
  if (equate.addition.empty()) return;
  std::string& addition = equate_additions_[equate.form];
  // The first addition keeps its own white space; from later ones only the comment is taken, after
  // one space.
  if (addition.empty()) {
    addition.assign(equate.addition);
  } else {
    addition += ' ';
    addition += equate.comment;
  }
}

void BlockEquates::keep_additions(std::string_view opening,
                                  std::string_view closing,
                                  OldFileParts::Block& block,
                                  OldFileParts& parts,
                                  NotesArena& arena) const {
  bool any = !opening.empty() || !closing.empty() || !after_closing_.empty();
  for (const std::string& addition : equate_additions_) {
    any = any || !addition.empty();
  }
  for (const std::string& lines : after_equate_) any = any || !lines.empty();
  if (!any) return;
  block.additions = static_cast<OldFileParts::Index>(parts.additions.size());
  BlockAdditions& additions = parts.additions.emplace_back();
  // Copied because the next begin clears the text held here; empty texts take nothing from the
  // arena.
  const auto kept = [&arena](std::string_view bytes) {
    return bytes.empty() ? std::string_view() : arena.keep(bytes);
  };
  additions.opening = kept(opening);
  additions.closing = kept(closing);
  additions.after_closing = kept(after_closing_);
  for (std::size_t form = 0; form < equate_additions_.size(); ++form) {
    additions.equates[form] = kept(equate_additions_[form]);
    additions.after_equate[form] = kept(after_equate_[form]);
  }
}

}  // namespace mkromcalls
