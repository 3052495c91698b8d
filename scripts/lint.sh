#!/bin/sh
# Checks the sources: clang-format finds nothing to change, clang-tidy (the
# checks in .clang-tidy) finds nothing to report. A clean stage prints one
# line.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ libgtest-dev clang-format clang-tidy

sources=$(git ls-files '*.cc' '*.h' ':!tests/data' ':!fuzz/corpus' ':!fuzz/regressions')
# shellcheck disable=SC2086  # one word per file
clang-format --dry-run -Werror $sources

cmake --preset default >/dev/null
cmake --build --preset default --parallel >/dev/null
# The benchmarks are not part of this build, and the Windows sources only of
# the cross build; every other source is checked, several at a time.
# clang-tidy counts the warnings it suppressed in system headers on a line of
# their own ("N warnings generated."): only what it reports is shown.
log=$(mktemp "${TMPDIR:-/tmp}/mkromcalls_lint.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
# shellcheck disable=SC2086
printf '%s\n' $sources | grep '\.cc$' | grep -v '_perftest\.cc$' | grep -v '_win32\.cc$' | grep -v '^bench/' |
  xargs -P "$(nproc)" -n 1 clang-tidy -p build/default --quiet >"$log" 2>&1 || status=1
grep -v '^[0-9][0-9]* warnings\{0,1\} generated\.$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "lint: clang-tidy reported the findings above"
  exit 1
fi
echo "lint: clean"
