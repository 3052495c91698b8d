/*
 * Turns a position in a document, or the whole document, into the JSON of an answer. Hover and
 * definition go from the position to a byte column, from there to the name, and then to a lookup
 * in RomCalls; a step that finds nothing makes the answer null. Completion matches what was typed
 * between a prefix and the cursor against the entries, and diagnostics goes through the calls used
 * on each line. Names are handled in bytes throughout, and ranges are turned back into the
 * client's encoding on the way out. Hover and completion share said_of, so both describe a call in
 * the same form.
 */
#include "server/answers.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "format/include_format.h"
#include "format/include_writer.h"
#include "messages/messages.h"
#include "page/page_text.h"
#include "server/file_uris.h"
#include "server/source_names.h"

namespace mkromcalls::server {

namespace {

using json = nlohmann::json;

// The protocol's kinds and severities.
constexpr int kFunctionItem = 3;
constexpr int kWarning = 2;
constexpr std::string_view kSource = "mkromcalls";

json position_json(const TextPosition& position) {
  return {{"line", position.line}, {"character", position.character}};
}

// The range of the bytes [start, end) of line `line` of `document`.
json range_on_line(const Document& document, std::size_t line,
                   std::size_t start, std::size_t end,
                   PositionEncoding encoding) {
  // The text of the line is needed because a byte's character number depends on what stands before
  // it: after a four-byte emoji and a space, byte 5 is character 3 in UTF-16 but 5 in UTF-8.
  const std::string_view text = document.lines.line(document.text, line);
  const auto line_number = static_cast<std::uint32_t>(line);
  return {
      {"start",
       position_json({line_number, character_in_line(text, start, encoding)})},
      {"end",
       position_json({line_number, character_in_line(text, end, encoding)})}};
}

// Lines [first, end) of a file, from the start of the first to the start
// of the end.
json lines_range(std::size_t first, std::size_t end) {
  return {{"start", position_json({static_cast<std::uint32_t>(first), 0})},
          {"end", position_json({static_cast<std::uint32_t>(end), 0})}};
}

std::string call_text(std::uint32_t call_number) {
  std::string text;
  page::append_call(text, call_number);
  return text;
}

// What is said of `name`: its name and call number, then `shown` (its
// block, its notes, or its kept notes) in a code block, which shows every
// character as typed.
std::string said_of(std::string_view name, const RomCalls::Call& call,
                    std::string_view shown, bool markdown) {
  // The block's closing empty line shows as nothing.
  while (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
  std::string text;
  std::string first_line;
  // The missing block is tested before the missing number, so a gone entry is told as gone even if
  // it has no number either. For an ordinary call first_line stays empty, and that selects the
  // form with name and number below.
  if (!call.in_block) {
    first_line = messages::kept_only(name);
  } else if (!call.call_number) {
    first_line = messages::no_call_number(name);
  }
  // A line break at the end of the message would add to the two written below and leave more than
  // one empty line.
  if (!first_line.empty() && first_line.back() == '\n') first_line.pop_back();
  if (markdown) {
    if (first_line.empty()) {
      text += "**";
      page::append_markdown_text(text, name);
      text += "** \xC2\xB7 `";
      text += call.call_number ? call_text(*call.call_number) : "";
      text += "`";
    } else {
      // The message is escaped as a whole, because it holds the name and punctuation that Markdown
      // could read as its own.
      page::append_markdown_text(text, first_line);
    }
    text += "\n\n";
    // The fence depends on the text it encloses: a note that holds three backquotes gets a fence
    // of four, so it cannot close the block early.
    const std::string fence = page::fence_for(shown);
    text += fence;
    text += '\n';
    page::append_markdown_code(text, shown);
    text += '\n';
    text += fence;
    return text;
  }
  if (first_line.empty()) {
    text.assign(name);
    if (call.call_number) {
      text += " \xC2\xB7 ";
      text += call_text(*call.call_number);
    }
  } else {
    text = first_line;
  }
  text += "\n\n";
  text += shown;
  return text;
}

json markup(std::string value, bool markdown) {
  return {{"kind", markdown ? "markdown" : "plaintext"},
          {"value", std::move(value)}};
}

// The name at `position` of `document`, and the line it stands on.
struct NameThere {
  NameOnLine name;
  std::size_t line = 0;
};
std::optional<NameThere> name_there(const Document& document,
                                    TextPosition position,
                                    PositionEncoding encoding) {
  // A position past the last line names nothing; the test must come before the line is fetched.
  if (position.line >= document.lines.line_count()) return std::nullopt;
  const std::string_view line =
      document.lines.line(document.text, position.line);
  // The client counts characters in its encoding, while name_at works on bytes.
  const std::size_t column = byte_in_line(line, position.character, encoding);
  const std::optional<NameOnLine> name = name_at(line, column);
  if (!name) return std::nullopt;
  return NameThere{*name, position.line};
}

// `name` whole: a ROM call under a prefix, or the name a line of a
// person's in romcalls.h gives one.
struct Resolved {
  // A view that owns nothing: the text it points to has to outlive this value.
  std::string_view call;
  // Set only when the name was reached through such a line; hover then says where that line is.
  std::optional<RomCalls::Alias> alias;
};
std::optional<Resolved> resolve(RomCalls& calls, const NameOnLine& name) {
  // A prefix is enough to take the name for a ROM call, known or not; the caller's own lookup
  // decides whether romcalls.h has it. A bare name counts only if a line of the file defines it.
  if (name.prefixed) return Resolved{name.name, std::nullopt};
  if (const auto alias = calls.alias(name.name)) {
    return Resolved{alias->call, alias};
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json hover(RomCalls& calls, const Document& document,
                     TextPosition position, const ClientWants& wants) {
  const auto there = name_there(document, position, wants.encoding);
  if (!there) return nullptr;
  const auto resolved = resolve(calls, there->name);
  if (!resolved) return nullptr;
  const auto call = calls.find(resolved->call);
  if (!call) return nullptr;
  std::string value;
  if (resolved->alias) {
    // The line that names the call under another name, then the call.
    const std::string said =
        messages::defined_on_line(there->name.name, resolved->alias->line + 1);
    if (wants.markdown_hover) {
      page::append_markdown_text(value, said);
    } else {
      value += said;
    }
    value += "\n\n";
  }
  value += said_of(resolved->call, *call, call->shown, wants.markdown_hover);
  // The range covers the name as the document has it, prefix included, and not the call it
  // resolved to: for tios::BETA starting at character 5 it is 5 to 15.
  return {{"contents", markup(std::move(value), wants.markdown_hover)},
          {"range", range_on_line(document, there->line, there->name.start,
                                  there->name.end, wants.encoding)}};
}

nlohmann::json definition(RomCalls& calls, const Document& document,
                          TextPosition position, const ClientWants& wants) {
  const auto there = name_there(document, position, wants.encoding);
  if (!there) return nullptr;
  std::optional<RomCalls::Lines> lines;
  if (there->name.prefixed) {
    lines = calls.lines_of(there->name.name);
  } else if (const auto alias = calls.alias(there->name.name)) {
    // A name defined by a line of its own leads to that single line, not to the block of the call
    // it stands for.
    lines = RomCalls::Lines{alias->line, alias->line + 1};
  }
  if (!lines) return nullptr;
  return {{"uri", uri_of_path(calls.path())},
          {"range", lines_range(lines->first, lines->end)}};
}

std::string json_text(const nlohmann::json& value) {
  // The arguments ask for compact text on one line. The replace handler matters because the
  // default one throws on bytes that are not UTF-8, and a person's notes may hold such bytes.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void append_completion(std::string& out, RomCalls& calls,
                       const Document& document, TextPosition position,
                       const ClientWants& wants) {
  constexpr std::string_view kEmpty = R"({"isIncomplete":false,"items":[]})";
  if (position.line >= document.lines.line_count()) {
    out += kEmpty;
    return;
  }
  const std::string_view line =
      document.lines.line(document.text, position.line);
  const std::size_t column =
      byte_in_line(line, position.character, wants.encoding);
  const std::optional<std::size_t> start = typed_after_prefix(line, column);
  if (!start) {
    out += kEmpty;
    return;
  }
  // With the cursor at 12 in a tab, then jsr tios::a, start is 11 and typed is the single letter
  // a.
  const std::string_view typed = line.substr(*start, column - *start);
  // Only the typed part is replaced, so accepting ALPHA after tios::a leaves the prefix standing.
  // The same range serves each item.
  const json range =
      range_on_line(document, position.line, *start, column, wants.encoding);
  // Changes ASCII letters only, so the result does not depend on the locale and other bytes
  // compare as they are.
  const auto lower = [](char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                      : byte;
  };
  // Where `typed` stands in `name`, letters of either case alike.
  const auto place_in = [&](std::string_view name) {
    // Adding on the left avoids an unsigned subtraction that would wrap for a name shorter than
    // typed. An empty typed text fits at 0, so right after a prefix each entry matches in the
    // first pass.
    for (std::size_t at = 0; at + typed.size() <= name.size(); ++at) {
      bool same = true;
      for (std::size_t in = 0; same && in < typed.size(); ++in) {
        same = lower(name[at + in]) == lower(typed[in]);
      }
      if (same) return at;
    }
    return std::string_view::npos;
  };
  // What fits changes with each key: the client asks again.
  out += R"({"isIncomplete":true,"items":[)";
  // Runs on over both passes. Padded with zeros it sorts as text in the order of the list:
  // 00000002 comes before 00000010.
  std::size_t rank = 0;
  // The first pass takes names that match at 0, the second those that match further in. For a,
  // ALPHA comes from the first, BETA and GAMMA from the second.
  for (const bool beginning : {true, false}) {
    for (const std::string_view name : calls.entries()) {
      const std::size_t at = place_in(name);
      if (at == std::string_view::npos || (at == 0) != beginning) continue;
      const auto call = calls.find(name);
      if (!call) continue;
      char order[16];
      std::snprintf(order, sizeof order, "%08zu", rank);
      json item = {
          {"label", name},
          {"kind", kFunctionItem},
          {"sortText", order},
          {"textEdit", {{"range", range}, {"newText", name}}},
          {"documentation", markup(said_of(name, *call, call->notes(),
                                           wants.markdown_documentation),
                                   wants.markdown_documentation)}};
      if (call->call_number) item["detail"] = call_text(*call->call_number);
      // Advances only when an item is written, so a skipped name leaves neither a gap in the order
      // nor a stray comma.
      if (rank++ > 0) out += ',';
      out += json_text(item);
    }
  }
  out += "]}";
}

nlohmann::json diagnostics(RomCalls& calls, const Document& document,
                           const ClientWants& wants) {
  json found = json::array();
  // With no notes file read, each use would look unknown; an empty array is given instead of a
  // warning on every call.
  if (calls.state() != RomCalls::State::kRead) return found;
  // A name used again is told again, its nearest names found once.
  std::map<std::string_view, std::string> told;
  for (std::size_t line = 0; line < document.lines.line_count(); ++line) {
    const std::string_view text = document.lines.line(document.text, line);
    for (const NameOnLine& use : rom_calls_used(text)) {
      // There are three answers: true for an entry with a block, false for one whose notes alone
      // are kept, and none for an unknown name. Only true goes without a warning.
      const std::optional<bool> in_block = calls.has_block(use.name);
      if (in_block && *in_block) continue;
      // A new name gets an empty text, filled in below; a known one keeps its message, and only
      // the range differs.
      auto [said, fresh] = told.try_emplace(use.name);
      if (fresh) {
        said->second = in_block ? messages::gone_entry_used(use.name)
                                : messages::no_entry_used(
                                      use.name, calls.closest(use.name));
      }
      const std::string& message = said->second;
      found.push_back({{"range", range_on_line(document, line, use.start,
                                               use.end, wants.encoding)},
                       {"severity", kWarning},
                       {"source", kSource},
                       {"message", message}});
    }
  }
  return found;
}

}  // namespace mkromcalls::server
