#!/bin/sh
# Installs the build into a fresh prefix and runs the installed program
# through the end-to-end conversion tests; checks the manual page too.
#   install_test.sh BUILD_DIR END_TO_END_TESTS
set -eu
build=$1
end_to_end=$2

prefix=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/mkromcalls share/man/man1/mkromcalls.1.gz \
            share/doc/mkromcalls/README.md share/doc/mkromcalls/LICENSE; do
  if [ ! -f "$prefix/$file" ]; then
    echo "not installed: $file"
    exit 1
  fi
done

if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/mkromcalls.1.gz" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "the manual page renders with warnings:"
    echo "$warnings"
    exit 1
  fi
fi

MKROMCALLS_BINARY="$prefix/bin/mkromcalls" "$end_to_end" \
  --gtest_filter='EndToEnd.ConvertsListsByteForByte:EndToEnd.MissingListLeavesIncludeFileAlone:EndToEnd.UnusableListLeavesIncludeFileEmpty'
