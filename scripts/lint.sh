#!/bin/sh
# Checks the sources: clang-format finds nothing to change, clang-tidy (the
# checks in .clang-tidy) finds nothing to report. Says what it checks as it
# starts each part and how far it has come, at most a minute apart, then
# its result.
set -eu
cd "$(dirname "$0")/.."

packages="cmake make g++ libgtest-dev nlohmann-json3-dev clang-format clang-tidy"
# --packages: name what this stage needs, and do nothing else.
if [ "${1:-}" = "--packages" ]; then echo "$packages"; exit 0; fi
# shellcheck disable=SC2086  # one word per package
scripts/ensure-packages.sh $packages

sources=$(git ls-files '*.cc' '*.h' ':!tests/data' ':!fuzz/corpus' ':!fuzz/regressions')
# shellcheck disable=SC2086  # one word per file
echo "lint: clang-format on $(printf '%s\n' $sources | wc -l) files"
# shellcheck disable=SC2086
clang-format --dry-run -Werror $sources

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" >/dev/null
# The benchmarks are not part of this build, and the Windows sources only of
# the cross build; every other source is checked, several at a time, while
# a line every half minute says how far it has come.
# clang-tidy counts the warnings it suppressed in system headers on a line of
# their own ("N warnings generated."): only what it reports is shown.
jobs=$(nproc)
# shellcheck disable=SC2086
checked=$(printf '%s\n' $sources | grep '\.cc$' | grep -v '_perftest\.cc$' |
          grep -v '_win32\.cc$' | grep -v '^bench/')
total=$(printf '%s\n' "$checked" | wc -l)
echo "lint: clang-tidy on $total files, $jobs at a time"
log=$(mktemp "${TMPDIR:-/tmp}/mkromcalls_lint.XXXXXX")
progress=$(mktemp "${TMPDIR:-/tmp}/mkromcalls_lint.XXXXXX")
trap 'rm -f "$log" "$progress"' EXIT
printf '%s\n' "$checked" |
  xargs -P "$jobs" -I {} sh -c \
    'clang-tidy -p build/default --quiet "$1" >>"$2" 2>&1; status=$?
     echo "$1" >>"$3"; exit $status' sh {} "$log" "$progress" &
checking=$!
seconds=0
while kill -0 "$checking" 2>/dev/null; do
  sleep 1
  seconds=$((seconds + 1))
  if [ $((seconds % 30)) -eq 0 ]; then
    echo "lint: clang-tidy, $(wc -l <"$progress") of $total files checked"
  fi
done
status=0
wait "$checking" || status=1
grep -v '^[0-9][0-9]* warnings\{0,1\} generated\.$' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "lint: clang-tidy reported the findings above"
  exit 1
fi
echo "lint: clean, $total files checked by clang-tidy in $seconds s"
