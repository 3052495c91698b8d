#!/bin/sh
# Builds mkromcalls with its tests and runs every test: the suite as built
# with g++, the same suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), then each fuzz target for a bounded time.
#   MKROMCALLS_FUZZ_SECONDS  seconds per fuzz target (default 60; 0 skips)
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ clang libclang-rt-14-dev \
  libgtest-dev time

echo "== tests (g++)"
cmake --preset default
cmake --build --preset default --parallel
ctest --preset default

echo "== tests with sanitizers (clang)"
cmake --preset sanitize
cmake --build --preset sanitize --parallel
ctest --preset sanitize

fuzz_seconds=${MKROMCALLS_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing"
  scripts/fuzz.sh "$fuzz_seconds"
fi
