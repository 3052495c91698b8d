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
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMKROMCALLS_TESTS=ON
cmake --build build/test --parallel
ctest --test-dir build/test --output-on-failure

echo "== tests with sanitizers (clang)"
cmake -S . -B build/sanitize -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMKROMCALLS_SANITIZE=ON
cmake --build build/sanitize --parallel
ctest --test-dir build/sanitize --output-on-failure

fuzz_seconds=${MKROMCALLS_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzzing"
  scripts/fuzz.sh "$fuzz_seconds"
fi
