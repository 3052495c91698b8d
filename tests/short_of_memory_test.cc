// Every mode of the program, end to end, with memory running short at each
// point of its run: each allocation it makes refused in turn by the fault
// library, and the address space capped over a file of real size. A run so cut
// short says so in one line and nothing on standard error, ends with one of its
// own statuses, keeps every note and leaves no file behind.

#include "end_to_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end_config.h"
#include "runs/conversion.h"

namespace end_to_end {
namespace {

const std::string kNoMemoryToShow =
    said("Memory ran short: --diff does not show the change.\r\n\r\n");

struct Mode {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<int> statuses;  // the mode's own: done, and failed or changed
};

const Mode kModes[] = {
    {"plain", {}, {0}},
    {"--keep-notes", {"--keep-notes"}, {0, 1}},
    {"--check", {"--check"}, {0, 1, 2}},
    {"--diff", {"--diff"}, {0, 1, 2}},
};

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

class ShortOfMemory : public EndToEnd {
 protected:
  // Puts the list and the old file in the folder, and nothing else.
  void lay_out() const {
    for (const std::string& name : names()) fs::remove(folder_ / name);
    write_bytes(at("exec.inc"), list_);
    write_bytes(at("romcalls.h"), old_);
  }

  // What the run in `mode` did once laid out, unhindered.
  ToolRun complete_run(const Mode& mode) const {
    lay_out();
    return run(mode.arguments);
  }

  // Checks what a run in `mode` cut short left; counts the runs that said
  // memory ran short, and those of them that still had the check's answer.
  void expect_held(const Mode& mode, const ToolRun& complete,
                   const ToolRun& result) {
    EXPECT_EQ(result.err, "");
    EXPECT_NE(
        std::find(mode.statuses.begin(), mode.statuses.end(), result.status),
        mode.statuses.end())
        << "status " << result.status;
    // The plain run that has no memory to copy notes with says it made no
    // copy, and leaves them.
    const std::string out_of_memory = said_by(mode.arguments, kOutOfMemory);
    const std::string no_memory_to_show = said(kNoMemoryToShow);
    const std::size_t memory_lines =
        occurrences(result.out, out_of_memory) +
        occurrences(result.out, no_memory_to_show) +
        occurrences(result.out, kNotesNotCopied);
    if (result.out == complete.out) {
      ++complete_runs_;
    } else {
      EXPECT_EQ(memory_lines, 1u) << result.out.substr(0, 400);
      ++short_runs_;
      if (occurrences(result.out, no_memory_to_show) == 1) {
        // Only the diff was not shown: the report and status are the
        // check's, as without the diff.
        EXPECT_EQ(result.status, complete.status);
        EXPECT_TRUE(result.out ==
                    complete.out.substr(0, complete.out.find("--- ")) +
                        no_memory_to_show)
            << result.out.substr(0, 400);
        ++diffs_not_shown_;
      }
    }
    // Every note is still there: in romcalls.h as it was, in the file that
    // kept them, or in the copy the plain run made first.
    const std::string now = read_bytes(at("romcalls.h"));
    const std::vector<std::string> left = names();
    const bool copied =
        std::find(left.begin(), left.end(), "romcalls.h~") != left.end() &&
        read_bytes(at("romcalls.h~")) == old_;
    EXPECT_TRUE(now == old_ || now == kept_ || copied)
        << "romcalls.h holds " << now.size() << " bytes";
    for (const std::string& name : left) {
      EXPECT_TRUE(name == "exec.inc" || name == "romcalls.h" ||
                  name == "romcalls.h~")
          << name;
    }
  }

  std::string list_;
  std::string old_;
  std::string kept_;  // what --keep-notes makes of old_ with list_
  int complete_runs_ = 0;
  int short_runs_ = 0;
  int diffs_not_shown_ = 0;
};

TEST_F(ShortOfMemory, EveryAllocationRefusedInTurnInEveryMode) {
  if (MKROMCALLS_SANITIZED) {
    GTEST_SKIP() << "the sanitizers' allocator stands before the fault "
                    "library's";
  }
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  list_ = keep_notes_list();
  old_ = read_bytes(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes_old.h");
  kept_ = expected_include("keep_notes_expected.h");
  const fs::path log = root_ / "allocations.log";
  const auto run_refusing = [&](const Mode& mode, std::size_t allocation) {
    lay_out();
    const std::string fault = "no-memory-at=" + std::to_string(allocation);
    ChildSetup setup;
    setup.fault = fault.c_str();
    setenv("MKROMCALLS_FAULT_LOG", log.c_str(), 1);
    ToolRun result = run_with(setup, mode.arguments);
    unsetenv("MKROMCALLS_FAULT_LOG");
    return result;
  };
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const ToolRun complete = complete_run(mode);
    ASSERT_EQ(complete.err, "");
    // How many allocations the run makes, each refused in turn below.
    fs::remove(log);
    ASSERT_EQ(run_refusing(mode, 0).out, complete.out);
    const std::string logged = read_bytes(log);
    const std::size_t noted = logged.rfind("allocations ");
    ASSERT_NE(noted, std::string::npos) << logged;
    const std::size_t count = std::stoul(logged.substr(noted + 12));
    ASSERT_GT(count, 0u);
    complete_runs_ = short_runs_ = diffs_not_shown_ = 0;
    for (std::size_t allocation = 1; allocation <= count; ++allocation) {
      SCOPED_TRACE("allocation " + std::to_string(allocation) + " of " +
                   std::to_string(count) + " refused");
      expect_held(mode, complete, run_refusing(mode, allocation));
    }
    EXPECT_GT(short_runs_, 0);
    if (mode.arguments == std::vector<std::string>{"--diff"}) {
      EXPECT_GT(diffs_not_shown_, 0);
    }
  }
}

TEST_F(ShortOfMemory, ReadingTheCommandLineSaysSoBeforeItsUsageStatus) {
  if (MKROMCALLS_SANITIZED) {
    GTEST_SKIP() << "the sanitizers' allocator stands before the fault "
                    "library's";
  }
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  // The folders of -C are gathered as the line is read; --help then does
  // nothing more, so that a refusal can fall only on the reading, or on
  // the help text's output.
  const std::vector<std::string> arguments = {"-C", ".", "-C", ".", "--help"};
  const fs::path log = root_ / "allocations.log";
  const auto run_refusing = [&](std::size_t allocation) {
    const std::string fault = "no-memory-at=" + std::to_string(allocation);
    ChildSetup setup;
    setup.fault = fault.c_str();
    setenv("MKROMCALLS_FAULT_LOG", log.c_str(), 1);
    ToolRun result = run_with(setup, arguments);
    unsetenv("MKROMCALLS_FAULT_LOG");
    return result;
  };
  const ToolRun complete = run_refusing(0);
  ASSERT_EQ(complete.status, 0);
  const std::string logged = read_bytes(log);
  const std::size_t noted = logged.rfind("allocations ");
  ASSERT_NE(noted, std::string::npos) << logged;
  const std::size_t count = std::stoul(logged.substr(noted + 12));
  int refused_reading = 0;
  for (std::size_t allocation = 1; allocation <= count; ++allocation) {
    SCOPED_TRACE("allocation " + std::to_string(allocation) + " refused");
    const ToolRun result = run_refusing(allocation);
    EXPECT_EQ(result.err, "");
    if (result.out == complete.out) {
      EXPECT_EQ(result.status, 0);
      continue;
    }
    // One line, and the status of a command line that cannot be read.
    EXPECT_EQ(result.out, said(kOutOfMemory));
    EXPECT_EQ(result.status, 2);
    ++refused_reading;
  }
  EXPECT_GT(refused_reading, 0);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

// A list of `entries` entries, and the include file made from it with a
// note on the use line of the blocks that `noted` picks; the same list with
// one entry in a hundred at another call number and one in a hundred new,
// so that the new version is the larger.
template <typename Noted>
void large_pair(int entries, Noted noted, std::string& old,
                std::string& moved) {
  std::string list = "JUMP_TABLE_SIZE = 100000\r\n";
  moved = list;
  for (int entry = 0; entry < entries; ++entry) {
    const std::string name = "ENTRY_" + std::to_string(entry);
    list += name + " = " + std::to_string(4 * entry) + "\r\n";
    moved += name + " = " +
             std::to_string(4 * (entry % 100 == 0 ? entry + entries : entry)) +
             "\r\n";
    if (entry % 100 == 50) moved += "NEW_" + name + " = 4\r\n";
  }
  std::string plain;
  mkromcalls::convert_in_memory(list, plain);
  const std::string use = "; Use : \r\n";
  old.clear();
  std::size_t from = 0;
  int block = 0;
  for (std::size_t at = plain.find(use); at != std::string::npos;
       at = plain.find(use, at + use.size()), ++block) {
    if (!noted(block)) continue;
    old.append(plain, from, at - from);
    old += "; Use : note " + std::to_string(block) + "\r\n";
    from = at + use.size();
  }
  old.append(plain, from, std::string::npos);
}

TEST_F(ShortOfMemory, AddressSpaceCappedOverALargeFileInEveryMode) {
  // prlimit caps the address space of the program it starts. Sanitizers
  // reserve far more than any cap that leaves room to run, and under a
  // launcher the cap would be the launcher's.
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  if (MKROMCALLS_SANITIZED || launched || !fs::exists("/usr/bin/prlimit")) {
    GTEST_SKIP() << "address-space caps cannot be tried here";
  }
  // From too little to load the program, a MiB at a time through its
  // start, then to room for the diff of two versions held whole.
  std::vector<std::size_t> caps_mib;
  for (std::size_t cap = 2; cap < 16; ++cap) caps_mib.push_back(cap);
  for (std::size_t cap = 16; cap <= 160; cap += 8) caps_mib.push_back(cap);
  // What --check said under each cap: the diff, which holds more, may say
  // no more than that there was no memory to show the change, and never
  // makes the check's answer worse.
  std::vector<ToolRun> checks(caps_mib.size());
  ToolRun complete_check;
  const auto sweep = [&](const Mode& mode) {
    SCOPED_TRACE(mode.name);
    lay_out();
    if (kept_.empty()) {
      ASSERT_EQ(run({"--keep-notes"}).status, 0);
      kept_ = read_bytes(at("romcalls.h"));
    }
    const ToolRun complete = complete_run(mode);
    ASSERT_EQ(complete.err, "");
    const bool check = mode.arguments == std::vector<std::string>{"--check"};
    const bool diff = mode.arguments == std::vector<std::string>{"--diff"};
    if (check) complete_check = complete;
    complete_runs_ = short_runs_ = diffs_not_shown_ = 0;
    for (std::size_t at = 0; at < caps_mib.size(); ++at) {
      SCOPED_TRACE("address space " + std::to_string(caps_mib[at]) + " MiB");
      lay_out();
      const ToolRun result = run(
          mode.arguments,
          {"/usr/bin/prlimit", "--as=" + std::to_string(caps_mib[at] << 20)});
      if (check) checks[at] = result;
      if (diff && checks[at].out == complete_check.out) {
        EXPECT_EQ(result.status, complete_check.status);
        EXPECT_TRUE(result.out.compare(0, complete_check.out.size(),
                                       complete_check.out) == 0)
            << result.out.substr(0, 200);
      }
      // 127: the loader found no room for the program, which never ran.
      if (result.status == 127 && result.out.empty()) continue;
      expect_held(mode, complete, result);
    }
    EXPECT_GT(short_runs_, 0);
    EXPECT_GT(complete_runs_, 0);
    if (mode.arguments == std::vector<std::string>{"--diff"}) {
      EXPECT_GT(diffs_not_shown_, 0);
    }
  };
  // 30,000 entries with a note in every block: 9 MiB.
  large_pair(
      30000, [](int) { return true; }, old_, list_);
  ASSERT_GT(old_.size(), std::size_t{9} << 20);
  for (const Mode& mode : kModes) sweep(mode);
  // One note only, near the end, which the plain run's look reads on to.
  kept_.clear();
  large_pair(
      30000, [](int block) { return block == 29990; }, old_, list_);
  sweep(kModes[0]);
}

}  // namespace
}  // namespace end_to_end
