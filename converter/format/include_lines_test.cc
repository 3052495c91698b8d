/*
 * Checks how single lines of an include file are recognised and split into their parts, by running
 * tables of sample lines through the reading functions. A row pairs a line with the result it must
 * give, and SCOPED_TRACE adds that line to a failure message, so the row can be told. Where a
 * function returns an optional, an ASSERT on its presence comes first and ends the test at a
 * mismatch; the fields are compared after it. Most other checks are EXPECTs, which let the
 * remaining rows run. The tests share no state, so a new row affects its own table alone.
 */
#include "format/include_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mkromcalls::include_lines {
namespace {

// One call of says: `line` is the text read, `fixed` the text it is held against, and `says` the
// answer wanted.
struct SaysCase {
  std::string line;
  std::string fixed;
  bool says;
  // Compared where `says` is true. It starts at the ';' and has no white space at its end, so ";
  // mine " is expected as "; mine".
  std::string comment;
};

TEST(IncludeLines, SaysWhatAFixedLineSaysButForWhiteSpaceAndAComment) {
  // A std::string, so that rows can append to it with +. A comment after it needs its own ';': " ;
  // ALPHA" is accepted, " ALPHA" is not.
  const std::string separator =
      ";--------------------------------------------------------------";
  const SaysCase cases[] = {
      {"; TI-92+ ROM Entry Points", "; TI-92+ ROM Entry Points", true, ""},
      {";\tTI-92+  ROM Entry\tPoints  ", "; TI-92+ ROM Entry Points", true, ""},
      {"  ; TI-92+ ROM Entry Points", "; TI-92+ ROM Entry Points", true, ""},
      {"; TI-92+ ROM Entry Points ; mine ", "; TI-92+ ROM Entry Points", true,
       "; mine"},
      {"; TI-92+ ROM Entry Points;mine", "; TI-92+ ROM Entry Points", true,
       ";mine"},
      // White space where there was none, none where there was some, and
      // other words are other lines.
      {";TI-92+ ROM Entry Points", "; TI-92+ ROM Entry Points", false, ""},
      {"; TI-92 + ROM Entry Points", "; TI-92+ ROM Entry Points", false, ""},
      {"; TI-92+ ROM Entry Points v2", "; TI-92+ ROM Entry Points", false, ""},
      {"; ti-92+ rom entry points", "; TI-92+ ROM Entry Points", false, ""},
      {";", ";", true, ""},
      {"; note", ";", false, ""},
      {separator + "\t", separator, true, ""},
      {separator + " ; ALPHA", separator, true, "; ALPHA"},
      {separator + "-", separator, false, ""},
      {separator + " ALPHA", separator, false, ""},
      {"", ";", false, ""},
  };
  for (const SaysCase& row : cases) {
    SCOPED_TRACE(row.line);
    // Preset to a text no row expects: a match without a comment must set the view to empty, and
    // leaving it alone would fail the row.
    std::string_view comment = "unchanged";
    EXPECT_EQ(says(row.line, row.fixed, comment), row.says);
    // What `comment` holds after a line that does not match is left open here.
    if (row.says) {
      EXPECT_EQ(comment, row.comment);
    }
  }
}

// `name` and `comment` are compared only where `form` is set, so rows that are no equate leave
// them empty.
struct EquateCase {
  std::string line;
  // The place of the prefix: 0 for doorsos::, 1 for tios::, 2 for romfunc::.
  std::optional<std::size_t> form;  // none: no equate
  std::string name;
  std::string comment;
};

TEST(IncludeLines, EquatesAreReadByMeaning) {
  // The prefix must match in case while equ may be in any case. The value must be one word but
  // need not be a call: "equ 5" is read, "equ _ROM_CALL_1 junk" is not.
  const EquateCase cases[] = {
      {"doorsos::ALPHA \tequ\t_ROM_CALL_2AF", 0, "ALPHA", ""},
      {"tios::ALPHA    \tequ\t_ROM_CALL_2AF", 1, "ALPHA", ""},
      {"romfunc::ALPHA \tequ\t_ROM_CALL_2AF", 2, "ALPHA", ""},
      {"doorsos::ALPHA EQU _ROM_CALL_2AF", 0, "ALPHA", ""},
      {"  doorsos::ALPHA\teQu\t\t_ROM_CALL_2AF  ", 0, "ALPHA", ""},
      {"doorsos::ALPHA equ _ROM_CALL_2AF ; the pen", 0, "ALPHA", "; the pen"},
      {"doorsos::ALPHA equ _ROM_CALL_2AF;the pen ", 0, "ALPHA", ";the pen"},
      {"doorsos::ALPHA equ 5", 0, "ALPHA", ""},
      // A name holds any byte but white space, ';' too, as the list gives.
      {"doorsos::A;B \tequ\t_ROM_CALL_1", 0, "A;B", ""},
      {"doorsos:: equ _ROM_CALL_1", std::nullopt, "", ""},
      {"doorsos::ALPHA equals _ROM_CALL_1", std::nullopt, "", ""},
      {"doorsos::ALPHA equ", std::nullopt, "", ""},
      {"doorsos::ALPHA equ ;no value", std::nullopt, "", ""},
      {"doorsos::ALPHA equ _ROM_CALL_1 junk", std::nullopt, "", ""},
      {"DOORSOS::ALPHA equ _ROM_CALL_1", std::nullopt, "", ""},
      {"; doorsos::ALPHA equ _ROM_CALL_1", std::nullopt, "", ""},
      {"JUMP_TABLE_SIZE equ 300", std::nullopt, "", ""},
  };
  for (const EquateCase& row : cases) {
    SCOPED_TRACE(row.line);
    const std::optional<Equate> equate = read_equate(row.line);
    ASSERT_EQ(equate.has_value(), row.form.has_value());
    // Past the ASSERT both optionals agree, so a row without an equate is done, and below this
    // line row.form has a value to compare.
    if (!equate) continue;
    EXPECT_EQ(equate->form, *row.form);
    EXPECT_EQ(equate->name, row.name);
    EXPECT_EQ(equate->comment, row.comment);
  }
}

TEST(IncludeLines, AnEquatesValueGivesItsCallNumber) {
  // The number must fit 32 bits: FFFFFFFF is the last accepted, and 100000000, one more, gives
  // none. Digits may be in either case but the _ROM_CALL_ prefix may not. 687 equals 0x2AF, yet
  // gives none because it lacks the prefix.
  const struct {
    std::string line;
    std::optional<std::uint32_t> call_number;
  } cases[] = {
      {"doorsos::ALPHA \tequ\t_ROM_CALL_2AF", 0x2AF},
      {"tios::ALPHA    \tequ\t_ROM_CALL_0", 0},
      {"romfunc::ALPHA equ _ROM_CALL_3FFFFFFF ; the last", 0x3FFFFFFF},
      {"doorsos::ALPHA equ _ROM_CALL_2af;lower case", 0x2AF},
      {"doorsos::ALPHA equ _ROM_CALL_FFFFFFFF", 0xFFFFFFFF},
      {"doorsos::ALPHA equ _ROM_CALL_100000000", std::nullopt},
      {"doorsos::ALPHA equ _ROM_CALL_", std::nullopt},
      {"doorsos::ALPHA equ _ROM_CALL_2G", std::nullopt},
      {"doorsos::ALPHA equ 687", std::nullopt},
      {"doorsos::ALPHA equ _rom_call_2AF", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    const std::optional<Equate> equate = read_equate(row.line);
    // Every row must read as an equate, so that an expected none comes from call_number_in and not
    // from a line that read_equate turned down.
    ASSERT_TRUE(equate.has_value());
    EXPECT_EQ(call_number_in(equate->value), row.call_number);
  }
}

TEST(IncludeLines, ACreditLineIsToldByItsForm) {
  // The form needs white space after the ';' and on both sides of the dash, with text before and
  // after it. What follows the dash need not be an address: "a;b" passes.
  const struct {
    std::string line;
    bool credit;
  } cases[] = {
      {"; The mkromcalls authors  -  mkromcalls@example.org", true},
      {"; Ada  -  ada@example.org", true},
      {";\tAda Lovelace - ada@example.org ", true},
      {"; Ada - a;b", true},
      {"; Ada -", false},
      {"; - ada@example.org", false},
      {"; Ada-ada@example.org", false},
      {";Ada  -  ada@example.org", false},
      {"; from ROM 2.09", false},
      {"Ada  -  ada@example.org", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(is_credit_form(row.line), row.credit);
  }
}

TEST(IncludeLines, TheSizeEquateKeepsWhatAPersonAddedAsItStands) {
  const struct {
    std::string line;
    // What follows the part recognised as the tool's, with the white space before it. 300 is 12c
    // in hexadecimal, so ";12c ; ROM 2.09" leaves " ; ROM 2.09", whereas ";12cd" is not that
    // number and stays whole, tabs included.
    std::string addition;
    // Whether the line is a size equate at all. A value that is no number, such as X, still makes
    // it one.
    bool size;
    // True where the line begins with the exact bytes the tool writes, whatever is added after
    // them. "0300" and "EQU" are understood but spelled differently, so they give false.
    bool as_written;
  } cases[] = {
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c", "", true, true},
      {"JUMP_TABLE_SIZE\tequ\t-2\t\t;fffffffe", "", true, true},
      {"JUMP_TABLE_SIZE  EQU  300 ;12c  ", "", true, false},
      {"JUMP_TABLE_SIZE\tequ\t-1\t\t;ffffffff", "", true, true},
      {"JUMP_TABLE_SIZE\tequ\t0300\t\t;12c", "", true, false},
      {"JUMP_TABLE_SIZE\tequ\t300", "", true, false},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c ; ROM 2.09", " ; ROM 2.09", true,
       true},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t; ROM 2.09", "\t\t; ROM 2.09", true,
       false},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c size from ROM 2.09",
       " size from ROM 2.09", true, true},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c\tsize", "\tsize", true, true},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c;mine", ";mine", true, true},
      {"JUMP_TABLE_SIZE\tequ\t300\t\t;12cd", "\t\t;12cd", true, false},
      {"JUMP_TABLE_SIZE\tequ\tX\t\t;12c", "\t\t;12c", true, false},
      {"JUMP_TABLE_SIZE equ", "", false, false},
      {"JUMP_TABLE_SIZE = 300", "", false, false},
      {"; JUMP_TABLE_SIZE equ 300", "", false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    const std::optional<SizeEquate> size = read_size_equate(row.line);
    ASSERT_EQ(size.has_value(), row.size);
    if (size) {
      EXPECT_EQ(size->addition, row.addition);
      EXPECT_EQ(size->as_written, row.as_written);
    }
  }
  // The size itself, where the value is a number the tool writes.
  EXPECT_EQ(read_size_equate("JUMP_TABLE_SIZE\tequ\t300\t\t;12c")->size, 300);
  // Spaces serve as well as tabs, and the hexadecimal is the two's complement of the size: -2 is
  // fffffffe in 32 bits.
  EXPECT_EQ(read_size_equate("JUMP_TABLE_SIZE equ -2 ;fffffffe")->size, -2);
  // Two levels of optional: the line is a size equate, so the outer one is set, but X is no
  // number, so the size in it is none.
  EXPECT_EQ(read_size_equate("JUMP_TABLE_SIZE equ X ;12c")->size, std::nullopt);
}

TEST(IncludeLines, TheFunctionLineNamesItsEntry) {
  // After the name the line must end or go on with '(' behind white space. "ALPHA BETA (  )"
  // therefore names nothing, while the '(' in "ALPHA(" belongs to the name.
  const struct {
    std::string line;
    std::optional<std::string> name;
  } cases[] = {
      {"; Function : ALPHA (  )", "ALPHA"},
      {"; Function : ALPHA (short x, char *y)", "ALPHA"},
      // A name holds any byte but white space: it runs to the next blank.
      {";Function:ALPHA(", "ALPHA("},
      {";  Function\t:  ALPHA", "ALPHA"},
      {"; Function : A(B (  )", "A(B"},
      {"; Function : ALPHA BETA (  )", std::nullopt},
      {"; Function :", std::nullopt},
      {"; function : ALPHA (  )", std::nullopt},
      {"; Use : ALPHA", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    const std::optional<std::string_view> name = function_name(row.line);
    ASSERT_EQ(name.has_value(), row.name.has_value());
    if (name) {
      EXPECT_EQ(*name, *row.name);
    }
  }
}

TEST(IncludeLines, DefinitionsOfTheToolsSymbolsAreFoundAsAnAssemblerFindsThem) {
  // Only the word being defined counts, so "MY_ALPHA equ doorsos::ALPHA" is false. The rule
  // differs from read_equate's: "doorsos:: equ 1" defines a symbol here though read_equate finds
  // no name in it, and a ';' ends the word here where read_equate takes it into the name.
  const struct {
    std::string line;
    bool defines;
  } cases[] = {
      {"doorsos::ALPHA \tequ\t_ROM_CALL_2AF", true},
      {"  tios::ALPHA EQU 5 ; stale", true},
      {"romfunc::ALPHA equ doorsos::BETA", true},
      {"JUMP_TABLE_SIZE equ 12", true},
      {"doorsos:: equ 1", true},
      {"MY_ALPHA equ doorsos::ALPHA", false},
      {"; doorsos::ALPHA equ 5", false},
      {"doorsos::ALPHA;x equ 5", false},  // the assembler reads one word
      {"doorsos::ALPHA equ", false},
      {"doorsos::ALPHA equ 5 6", false},
      {"jump_table_size equ 12", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(defines_tool_symbol(row.line), row.defines);
  }
}

TEST(IncludeLines, WhiteSpaceAloneMakesNoDifference) {
  const struct {
    std::string_view a;
    std::string_view b;
    bool same;
  } rows[] = {
      {"; Use : ", "; Use :", true},     // a stripped trailing blank
      {";Out>   ", "\t;Out>", true},     // at either end
      {"; Use : ", ";\tUse  :", true},   // any run for any run
      {"", "  \t", true},                // nothing but white space
      {"; Use : ", ";Use:", false},      // words joined
      {"; Use : ", "; U se : ", false},  // a word split
      {";Out>", ";Out> x", false},       // a word more
      {";", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " | " + std::string(row.b));
    EXPECT_EQ(same_but_white_space(row.a, row.b), row.same);
    // The comparison must give the same answer with its sides swapped.
    EXPECT_EQ(same_but_white_space(row.b, row.a), row.same);
    // A line says a fixed text by the same rule.
    std::string_view comment;
    // An empty fixed text is the exception: the whole of ";" then counts as the comment after it,
    // so says is true where the two texts differ.
    EXPECT_EQ(says(row.a, row.b, comment), row.same || row.b.empty());
  }
  // White space is taken off both ends, while the blank inside stays.
  EXPECT_EQ(trimmed(" \t a b\t "), "a b");
}

}  // namespace
}  // namespace mkromcalls::include_lines
