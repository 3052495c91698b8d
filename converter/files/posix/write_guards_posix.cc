#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "files/write_guards.h"

namespace mkromcalls {

void guard_writes() {
  // The writes' results are checked; the signals would only end the run
  // before it can say what failed, with romcalls.h already emptied.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  // open() hands out the lowest free descriptor: with standard output
  // closed, exec.inc or romcalls.h would become descriptor 1, and the
  // messages would go into it.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO;
       ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int null_device = open("/dev/null", O_RDWR);
    if (null_device != -1 && null_device != descriptor) {
      // The lower ones are open by now, so this cannot happen; never keep
      // a descriptor that serves nothing.
      close(null_device);
    }
  }
}

}  // namespace mkromcalls
