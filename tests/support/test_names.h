// Names for the rows of table-driven tests.
#ifndef MKROMCALLS_TESTS_TEST_NAMES_H_
#define MKROMCALLS_TESTS_TEST_NAMES_H_

#include <cctype>
#include <string>

namespace mkromcalls::testing_support {

/// A row's behaviour as a test name: letters and digits kept, anything
/// else turned into '_'.
inline std::string test_name_for(const char* behaviour) {
  std::string name;
  for (const char* c = behaviour; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_TEST_NAMES_H_
