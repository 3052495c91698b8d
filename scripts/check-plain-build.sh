#!/bin/sh
# The build a packager or a distribution's recipe makes: plain CMake on a
# machine without GoogleTest (hidden here). Configuration must succeed and
# say that the tests are not built; the tool must build, install and convert
# the worked example. Asking for the tests without GoogleTest must stop
# configuration instead.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_plain.XXXXXX")
trap 'rm -rf "$work"' EXIT
hidden=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON

echo "== cmake -S . -B build, without GoogleTest"
cmake -S . -B "$work/build" "$hidden" > "$work/configure.log"
grep "Tests not built: GoogleTest was not found" "$work/configure.log"
cmake --build "$work/build" --parallel "$(nproc)" > /dev/null
if [ -e "$work/build/converter/mkromcalls_unit_tests" ]; then
  echo "the plain build built the tests"
  exit 1
fi
cmake --install "$work/build" --prefix "$work/prefix" > /dev/null

mkdir "$work/run"
cp tests/data/worked_example.inc "$work/run/exec.inc"
(cd "$work/run" && "$work/prefix/bin/mkromcalls" > "$work/stdout")
cmp "$work/run/romcalls.h" tests/data/worked_example.h
printf '\r\nProcessing...\r\n\r\n' | cmp - "$work/stdout"
echo "installed plain build converts the worked example"

echo "== -DBUILD_TESTING=ON without GoogleTest"
if cmake -S . -B "$work/asked" -DBUILD_TESTING=ON "$hidden" \
     > "$work/asked.log" 2>&1; then
  echo "configuration went on without the tests it was asked for"
  exit 1
fi
grep "BUILD_TESTING is ON, but GoogleTest was not found" "$work/asked.log"
echo "plain build: checked"
