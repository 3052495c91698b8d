#!/bin/sh
# Cross-builds mkromcalls.exe with mingw-w64 and runs the end-to-end tests
# against it under Wine: the same fixtures, compared byte for byte, as on
# Linux. The tests that say they cannot run under Wine must be the ones
# doc/testing.md lists, each with its reason.
set -eu
cd "$(dirname "$0")/.."

packages="cmake make g++ libgtest-dev time g++-mingw-w64-x86-64 nlohmann-json3-dev
  wine wine64"
# --packages: name what this stage needs, and do nothing else.
if [ "${1:-}" = "--packages" ]; then echo "$packages"; exit 0; fi
# shellcheck disable=SC2086  # one word per package
scripts/ensure-packages.sh $packages

cmake --preset windows -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset windows --parallel "$(nproc)"
# The test driver is a Linux program that starts the .exe through Wine.
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" \
  --target mkromcalls_end_to_end_tests

# Wine's server keeps its socket in TMPDIR: in a folder of this run's,
# removed once the server has ended.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_wine.XXXXXX")
WINEPREFIX=$PWD/build/wineprefix
WINEDEBUG=-all
TMPDIR=$scratch
export WINEPREFIX WINEDEBUG TMPDIR
cleanup() {
  wineserver -w 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# The first start creates the prefix and talks about it on standard error;
# do it before the tests, which expect the program to say nothing there.
wineboot --init >/dev/null 2>&1 || true

echo "== end-to-end tests of mkromcalls.exe under Wine"
status=0
MKROMCALLS_RUNNER=wine \
MKROMCALLS_BINARY=$PWD/build/windows/converter/mkromcalls.exe \
  build/default/tests/mkromcalls_end_to_end_tests >"$scratch/log" 2>&1 ||
  status=$?
cat "$scratch/log"
[ "$status" -eq 0 ] || exit "$status"

# What skipped: whole tests ("[  SKIPPED ] EndToEnd.NAME (N ms)") and rows
# ("skipped under the launcher: ROW", within the test last started), one
# line each, against the list in doc/testing.md ("- `NAME`: why" and
# "- `NAME`, row `ROW`: why", between its two markers).
awk '
  /^\[ RUN      \] / { test = $4; sub(/^EndToEnd\./, "", test) }
  /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
    name = $4; sub(/^EndToEnd\./, "", name); print name
  }
  /^skipped under the launcher: / {
    row = $0; sub(/^skipped under the launcher: /, "", row)
    print test ", row " row
  }
' "$scratch/log" | sort -u >"$scratch/skipped"
awk '
  /<!-- skipped under Wine -->/ { listing = 1; next }
  /<!-- end of the list -->/ { listing = 0 }
  listing && /^- `/ {
    line = $0
    sub(/^- `/, "", line)
    name = line; sub(/`.*/, "", name)
    rest = substr(line, length(name) + 2)
    if (rest ~ /^, row `/) {
      row = rest; sub(/^, row `/, "", row); sub(/`.*/, "", row)
      name = name ", row " row
    }
    print name
  }
' doc/testing.md | sort -u >"$scratch/listed"
if ! cmp -s "$scratch/skipped" "$scratch/listed"; then
  echo "The tests that skip under Wine are not those doc/testing.md lists"
  echo "(< skipped, not listed; > listed, did not skip):"
  diff "$scratch/skipped" "$scratch/listed" || true
  exit 1
fi
echo "under Wine: $(wc -l <"$scratch/skipped") skips, each listed in doc/testing.md"
