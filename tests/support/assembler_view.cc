/*
 * Reads an include file in two steps, lines first and then words, and takes the symbol and value
 * from each line that defines one. The tool's own definitions are that result filtered and sorted.
 * Lines and words are views into the caller's text, which must outlive them; definitions hold
 * copies.
 */
#include "assembler_view.h"

#include <algorithm>
#include <cctype>

namespace mkromcalls::testing_support {

namespace {

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

bool is_tool_symbol(std::string_view symbol) {
  for (const std::string_view prefix : {"doorsos::", "tios::", "romfunc::"}) {
    // substr stops at the symbol's end, so one shorter than the prefix compares unequal.
    if (symbol.substr(0, prefix.size()) == prefix) return true;
  }
  return symbol == "JUMP_TABLE_SIZE";
}

}  // namespace

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\n' && text[at] != '\r') continue;
    lines.push_back(text.substr(start, at - start));
    // Steps over the LF of a CR LF, which would otherwise end a second, empty line.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  // Keeps a last line without an end; text that ends in a line end adds no empty one.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<Definition> definitions_in(std::string_view include) {
  std::vector<Definition> definitions;
  for (const std::string_view line : lines_of(include)) {
    // With no `;`, find gives npos and the whole line is kept.
    const std::vector<std::string_view> words =
        words_of(line.substr(0, line.find(';')));
    if (words.size() != 3 || words[1].size() != 3) continue;
    std::string equ(words[1]);
    for (char& letter : equ) {
      letter =
          static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    if (equ != "equ") continue;
    definitions.push_back({std::string(words[0]), std::string(words[2])});
  }
  return definitions;
}

std::vector<Definition> tool_definitions_in(std::string_view include) {
  std::vector<Definition> definitions = definitions_in(include);
  definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                   [](const Definition& definition) {
                                     return !is_tool_symbol(definition.symbol);
                                   }),
                    definitions.end());
  // Makes results comparable whatever the file order; duplicates stay, so a symbol defined twice
  // appears twice.
  std::sort(definitions.begin(), definitions.end());
  return definitions;
}

}  // namespace mkromcalls::testing_support
