#!/bin/sh
# Builds mkromcalls and runs every test:
#   1. the unit, end-to-end and install tests, built with g++, the
#      reference page in headless Chromium, and the language server in
#      headless Neovim;
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (clang);
#   3. the same tests built with ThreadSanitizer (clang), for the writer thread;
#   4. clang-format and clang-tidy over the sources;
#   5. mkromcalls.exe, cross-built with mingw-w64, through the end-to-end tests under Wine;
#   6. the plain build without GoogleTest: configured, built, installed, used;
#   7. the .deb, .tar.gz and Windows .zip packages, checked with lintian and
#      Wine (and, under CI, the .deb installed with dpkg and used, then
#      removed), then all built twice to show that they are reproducible;
#   8. a clone of HEAD in a private folder (mode 0700) under a path with a
#      space, as a person may clone it: the sample run, the end-to-end and
#      build tests, and the packages with lintian;
#   9. each fuzz target for a bounded time.
# MKROMCALLS_FUZZ_SECONDS sets the seconds per fuzz target (default 60; 0 skips).
set -eu
cd "$(dirname "$0")/.."

# Every stage's packages at once: one list of what is missing, and as root
# one update and one install.
# shellcheck disable=SC2046  # one word per package
scripts/ensure-packages.sh cmake make g++ clang libclang-rt-14-dev \
  libgtest-dev time acl e2fsprogs ninja-build git patch \
  chromium chromium-driver python3-selenium cmark neovim nlohmann-json3-dev \
  $(scripts/lint.sh --packages) $(scripts/test-windows.sh --packages) \
  $(scripts/package.sh --packages) $(scripts/fuzz.sh --packages)

# ctest names a skipped test, but not why: each of ours says why in its
# output, which ctest keeps in its log. Prints those lines.
say_why_skipped() {
  grep -h ' test skipped: ' "$1/Testing/Temporary/LastTest.log" 2>/dev/null |
    sed 's/^/  /' || true
}

echo "== tests (g++)"
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default
say_why_skipped build/default

echo "== tests with sanitizers (clang)"
cmake --preset sanitize
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize
say_why_skipped build/sanitize

echo "== tests with the thread sanitizer (clang)"
cmake --preset thread-sanitize
cmake --build --preset thread-sanitize --parallel "$(nproc)"
ctest --preset thread-sanitize
say_why_skipped build/thread-sanitize

echo "== lint"
scripts/lint.sh

echo "== Windows"
scripts/test-windows.sh

echo "== plain build"
scripts/check-plain-build.sh

echo "== packages"
if [ "${CI:-}" = "true" ]; then
  scripts/package.sh --install
else
  scripts/package.sh
fi
scripts/package.sh --check-reproducible

echo "== from a private clone under a path with a space"
scripts/check-private-clone.sh

stages=8
fuzz_seconds=${MKROMCALLS_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing"
  scripts/fuzz.sh "$fuzz_seconds"
  stages=9
fi
# Any failure has stopped the script before this line.
echo "stages: $stages passed, 0 failed"
