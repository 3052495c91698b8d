#!/bin/sh
# Runs the project from where a person may clone it: a clone of HEAD in a
# folder only its owner may enter (mode 0700, as root's home is), under a
# folder whose name holds a space. There the sample run, the end-to-end and
# build tests (the fault library loaded from that path), and the packages
# with lintian (which runs as nobody when run as root) must all work.
set -eu
cd "$(dirname "$0")/.."

private=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_private.XXXXXX")
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
clone="$private/a space/mkromcalls"
mkdir -p "$private/a space"
git clone --quiet --no-hardlinks "$PWD" "$clone"
echo "clone of $(git rev-parse --short HEAD) in $clone (folder mode $(stat -c %a "$private"))"

cd "$clone"
scripts/run-sample.sh >"$private/sample.log" 2>&1 || {
  cat "$private/sample.log"
  exit 1
}
echo "the sample run works from there"

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" >/dev/null
ctest --preset default -R 'end_to_end_tests|build_tools_test|install_test'

scripts/package.sh
echo "from a private clone under a path with a space: checked"
