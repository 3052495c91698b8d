// Runs of the tool on one folder's romcalls.h take turns: each holds a lock
// of the folder while it reads and replaces the file, and a later run waits
// for it, as build tools wait for one another's locks.
#ifndef MKROMCALLS_FILES_RUN_LOCK_H_
#define MKROMCALLS_FILES_RUN_LOCK_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace mkromcalls {

/// How long a run waits for another before it says so.
inline constexpr std::chrono::milliseconds kWaitNoticeAfter{1000};

/// Told, once, that a run has waited kWaitNoticeAfter for another in
/// `folder`, and waits on.
using WaitNotice = void (*)(std::string_view folder);

/// The lock of the runs in one folder, held from `take` until it is
/// released or destroyed; the system lets go of it when the process ends,
/// however it ends, so a run that dies never holds up the next.
class RunLock {
 public:
  /// Who else may hold the lock meanwhile.
  enum class Kind {
    kShared,     ///< other shared holders (runs that only read); on Windows,
                 ///< where there are none, this is kExclusive
    kExclusive,  ///< nobody else
  };

  RunLock() = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock() { release(); }

  /// Takes the lock of `folder`, waiting for as long as another run holds
  /// it in a way that excludes this one, and calling `notice`, where given,
  /// once the wait has lasted kWaitNoticeAfter (`shown_folder` is what it
  /// is told). False, having waited for nothing, where no lock can be had
  /// (a folder that cannot be opened, a file system without locks): the run
  /// then goes on without one.
  bool take(const std::string& folder, Kind kind, WaitNotice notice,
            std::string_view shown_folder);

  /// Lets go of the lock, if held.
  void release();

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_RUN_LOCK_H_
