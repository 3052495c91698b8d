#!/bin/sh
# Cross-builds mkromcalls.exe with mingw-w64 and runs the end-to-end tests
# against it under Wine: the same fixtures, compared byte for byte, as on
# Linux.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ libgtest-dev time \
  g++-mingw-w64-x86-64 wine wine64

cmake --preset windows
cmake --build --preset windows --parallel
# The test driver is a Linux program that starts the .exe through Wine.
cmake --preset default
cmake --build --preset default --parallel --target mkromcalls_end_to_end_tests

WINEPREFIX=$PWD/build/wineprefix
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
# The first start creates the prefix and talks about it on standard error;
# do it before the tests, which expect the program to say nothing there.
wineboot --init >/dev/null 2>&1 || true

echo "== end-to-end tests of mkromcalls.exe under Wine"
MKROMCALLS_RUNNER=wine \
MKROMCALLS_BINARY=$PWD/build/windows/converter/mkromcalls.exe \
  build/default/tests/mkromcalls_end_to_end_tests
