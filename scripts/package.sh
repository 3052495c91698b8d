#!/bin/sh
# Builds the .deb and .tar.gz packages in build/release and checks the .deb
# with lintian (no error and no warning allowed).
#   scripts/package.sh             build and check
#   scripts/package.sh --install   also install the .deb with dpkg, run the
#                                  installed mkromcalls and its manual page,
#                                  then remove it again (needs root)
set -eu
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake make g++ gzip dpkg-dev file lintian man-db

cmake --preset release
cmake --build --preset release --parallel
(cd build/release && cpack)

version=$(sed -n 's/^project(mkromcalls VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build/release/mkromcalls_${version}_$(dpkg --print-architecture).deb
tarball=build/release/mkromcalls-${version}-Linux.tar.gz
ls -l "$deb" "$tarball"

echo "== lintian"
# Info-level tags may stay (see the README); errors and warnings may not.
lintian --fail-on error,warning "$deb"

[ "${1:-}" = "--install" ] || exit 0

echo "== dpkg -i"
dpkg -i "$deb"
trap 'dpkg -r mkromcalls >/dev/null' EXIT
folder=$(mktemp -d)
cp tests/data/worked_example.inc "$folder/exec.inc"
(cd "$folder" && mkromcalls >/dev/null)
# Line 7 is the credit, which the build may have been given.
sed 7d "$folder/romcalls.h" > "$folder/produced"
sed 7d tests/data/worked_example.h > "$folder/expected"
cmp "$folder/produced" "$folder/expected"
rm -rf "$folder"
MANWIDTH=80 man mkromcalls | grep -q 'make an assembler include file'
echo "installed package: mkromcalls and man mkromcalls work"
