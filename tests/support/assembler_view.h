// The include file as its assembler reads it, for tests and fuzzers: which
// symbols it defines, and to what. Written apart from the tool's own
// reader, so that each checks the other.
#ifndef MKROMCALLS_TESTS_ASSEMBLER_VIEW_H_
#define MKROMCALLS_TESTS_ASSEMBLER_VIEW_H_

#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls::testing_support {

/// One definition, `SYMBOL equ VALUE`.
struct Definition {
  std::string symbol;
  std::string value;

  bool operator==(const Definition&) const = default;
  bool operator<(const Definition& other) const {
    return symbol != other.symbol ? symbol < other.symbol : value < other.value;
  }
};

/// Every definition in `include`, in file order: a line (ended by LF, CR LF
/// or CR) whose text before its first `;` is three words apart by spaces
/// and tabs, the second `equ` in any case.
std::vector<Definition> definitions_in(std::string_view include);

/// The definitions of the tool's symbols, sorted: JUMP_TABLE_SIZE and every
/// name under doorsos::, tios:: and romfunc::.
std::vector<Definition> tool_definitions_in(std::string_view include);

/// The lines of `text`, ended by LF, CR LF or CR, without their ends.
std::vector<std::string_view> lines_of(std::string_view text);

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_ASSEMBLER_VIEW_H_
