#!/bin/sh
# Builds mkromcalls with its tests and runs every test.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ libgtest-dev
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DMKROMCALLS_TESTS=ON
cmake --build build/test --parallel
ctest --test-dir build/test --output-on-failure
