#!/bin/sh
# Checks the sources: clang-format finds nothing to change, clang-tidy (the
# checks in .clang-tidy) finds nothing to report.
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ libgtest-dev clang-format clang-tidy

sources=$(git ls-files '*.cc' '*.h' ':!tests/data' ':!fuzz/corpus' ':!fuzz/regressions')
echo "== clang-format"
# shellcheck disable=SC2086  # one word per file
clang-format --dry-run -Werror $sources

echo "== clang-tidy"
cmake --preset default >/dev/null
cmake --build --preset default --parallel >/dev/null
# The benchmarks are not part of this build, and the Windows sources only of
# the cross build; every other source is checked,
# several at a time.
# shellcheck disable=SC2086
printf '%s\n' $sources | grep '\.cc$' | grep -v '_perftest\.cc$' | grep -v '_win32\.cc$' | grep -v '^bench/' |
  xargs -P "$(nproc)" -n 1 clang-tidy -p build/default --quiet
echo "lint: clean"
