// The conversion that keeps an older file's notes, in memory, for the
// tests of the runs that make it and of the fuzz targets.
#ifndef MKROMCALLS_TESTS_KEEPING_H_
#define MKROMCALLS_TESTS_KEEPING_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "old_file/old_notes.h"
#include "runs/conversion.h"

namespace mkromcalls::testing_support {

/// The conversion of `list` keeping `notes`, which must have been read;
/// `given`, when there, learns how many entries were given notes.
inline std::string keep_from(OldNotes* notes, const std::string& list,
                             std::size_t* given = nullptr) {
  EXPECT_NE(notes, nullptr) << "old file refused";
  if (notes == nullptr) return "";
  std::string include;
  const ConversionResult result = convert_in_memory(list, include, notes);
  EXPECT_EQ(result.outcome, KeySearch::Outcome::kFound);
  if (given != nullptr) *given = result.entries_given_notes;
  return include;
}

/// The conversion of `list` keeping the notes of `old`, which must be
/// read.
inline std::string keep(const std::string& old, const std::string& list,
                        std::size_t* given = nullptr) {
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  return keep_from(notes.get(), list, given);
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_KEEPING_H_
