#include "messages/console.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace mkromcalls {
namespace {

// Standard output goes to a pipe while the test prints, and what reached it
// is read back.
TEST(Console, AMessageReachesStandardOutputAsItIs) {
  std::fflush(stdout);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
  // Line ends, an end-of-file byte and a NUL pass untranslated.
  const char bytes[] = "\r\nProcessing...\r\n\r\n\x1a\n\0end";
  const std::string message(bytes, sizeof bytes - 1);
  print_message(message);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(ends[1]);
  std::string received;
  char buffer[64];
  for (ssize_t size; (size = read(ends[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(size));
  }
  close(ends[0]);
  EXPECT_EQ(received, message);
}

}  // namespace
}  // namespace mkromcalls
