#include "messages/console.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace mkromcalls {
namespace {

// What reaches standard output while `print` prints: it goes to a pipe
// meanwhile, and is read back.
std::string printed(const std::function<void()>& print) {
  std::fflush(stdout);
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const int saved = dup(STDOUT_FILENO);
  EXPECT_GE(saved, 0);
  EXPECT_EQ(dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
  close(ends[1]);
  // Read as it comes: more than a pipe holds may be printed.
  std::string received;
  std::thread reader([&received, from = ends[0]] {
    char buffer[4096];
    for (ssize_t size; (size = read(from, buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(size));
    }
  });
  print();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  reader.join();
  close(ends[0]);
  return received;
}

// An end-of-file byte and a NUL pass untranslated; each LF is a line end.
const std::string kMessage("\nProcessing...\n\n\x1a\0end\n", 22);

TEST(Console, AMessageEndsItsLinesInCrLfUntilToldOtherwise) {
  EXPECT_EQ(printed([] { print_message(kMessage); }),
            std::string("\r\nProcessing...\r\n\r\n\x1a\0end\r\n", 26));
  const messages::NamingMessage pieces = {"\nWaiting for ", "a\nb", "\n"};
  EXPECT_EQ(printed([&pieces] { print_message(pieces); }),
            "\r\nWaiting for a\r\nb\r\n");
}

TEST(Console, AMessageEndsItsLinesAsThePlatformDoesWhenTold) {
  set_message_line_ends(MessageLineEnds::kPlatform);
  const std::string received = printed([] { print_message(kMessage); });
  set_message_line_ends(MessageLineEnds::kCrLf);
  std::string expected;
  for (const char byte : kMessage) {
    expected +=
        byte == '\n' ? std::string(platform_line_end()) : std::string(1, byte);
  }
  EXPECT_EQ(received, expected);
}

TEST(Console, ALongTextInBlocksReachesItAsItIs) {
  std::string text;
  for (int line = 0; line < 20000; ++line) {
    text += line % 2 == 0 ? "a line\r\n" : "another\n";
  }
  EXPECT_EQ(printed([&text] {
              PrintedInBlocks out;
              for (std::size_t at = 0; at < text.size(); at += 1000) {
                out.print(std::string_view(text).substr(at, 1000));
              }
            }),
            text);
}

}  // namespace
}  // namespace mkromcalls
