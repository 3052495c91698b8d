#!/bin/sh
# Builds the packages and checks them:
#   build/release: the .deb and the .tar.gz; lintian may report no error and
#                  no warning on the .deb;
#   build/windows: mkromcalls-VERSION-win64.zip, unpacked and its
#                  mkromcalls.exe run under Wine on the worked example.
#
#   scripts/package.sh                       build and check
#   scripts/package.sh --install             also install the .deb with dpkg,
#                                            run the installed mkromcalls and
#                                            its manual page, then remove it
#                                            again (needs root)
#   scripts/package.sh --check-reproducible  build every package twice, in two
#                                            fresh folders, and compare their
#                                            SHA-256 sums
#   scripts/package.sh --packages            name the Debian packages it
#                                            needs, and do nothing else
#
# Every time stamp in a package is SOURCE_DATE_EPOCH: the time of the last
# commit unless it is set.
set -eu
cd "$(dirname "$0")/.."

packages="cmake make g++ nlohmann-json3-dev gzip dpkg-dev file lintian man-db
  g++-mingw-w64-x86-64 wine wine64"
if [ "${1:-}" = "--packages" ]; then echo $packages; exit 0; fi
# shellcheck disable=SC2086  # one word per package
scripts/ensure-packages.sh $packages

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# Every scratch file goes in one folder, removed on every way out; Wine's
# server, which keeps its socket in TMPDIR, is waited for first.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_package.XXXXXX")
chmod 755 "$scratch"
installed=""
lintian_folder=""
cleanup() {
  [ -z "$installed" ] || dpkg -r mkromcalls >/dev/null
  [ -z "$lintian_folder" ] || rm -rf "$lintian_folder"
  if [ -d "$scratch/wine" ]; then
    TMPDIR=$scratch/wine WINEPREFIX=$PWD/build/wineprefix wineserver -w \
      2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

version=$(sed -n 's/^project(mkromcalls VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=mkromcalls_${version}_$(dpkg --print-architecture).deb
tarball=mkromcalls-${version}-Linux.tar.gz
zip=mkromcalls-${version}-win64.zip

# build_packages RELEASE_DIR WINDOWS_DIR: configures, builds and packs both.
# Warnings are errors here, so that none lands in a release.
build_packages() {
  cmake --preset release -B "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$1" --parallel "$(nproc)" >/dev/null
  (cd "$1" && cpack >/dev/null)
  cmake --preset windows -B "$2" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$2" --parallel "$(nproc)" >/dev/null
  (cd "$2" && cpack >/dev/null)
}

if [ "${1:-}" = "--check-reproducible" ]; then
  work=$scratch
  for build in first second; do
    echo "== build $build in $work/$build"
    build_packages "$work/$build/release" "$work/$build/windows"
  done
  for build in first second; do
    (cd "$work/$build" &&
     sha256sum "release/$deb" "release/$tarball" "windows/$zip" > ../$build.sums)
  done
  cat "$work/first.sums"
  if ! cmp -s "$work/first.sums" "$work/second.sums"; then
    echo "the two builds differ:"
    diff "$work/first.sums" "$work/second.sums" || true
    exit 1
  fi
  echo "reproducible: both builds gave the same three packages"
  exit 0
fi

build_packages build/release build/windows
ls -l "build/release/$deb" "build/release/$tarball" "build/windows/$zip"

echo "== lintian"
# Info-level tags may stay (doc/packaging.md); errors and warnings may not.
# lintian advises against running as root, and keeps scratch files in
# TMPDIR: as root it is run as nobody, in a folder of its own that nobody
# can reach wherever the clone is (a home of mode 0700, say), on a copy of
# the package, since lintian goes back to the folder it was started in.
if [ "$(id -u)" -eq 0 ]; then
  lintian_folder=$(mktemp -d /tmp/mkromcalls_lintian.XXXXXX)
  chmod 755 "$lintian_folder"
  mkdir -m 777 "$lintian_folder/scratch"
  cp "build/release/$deb" "$lintian_folder/"
  chmod 644 "$lintian_folder/$deb"
  (cd "$lintian_folder" &&
   setpriv --reuid=nobody --regid=nogroup --clear-groups \
     env HOME="$lintian_folder/scratch" TMPDIR="$lintian_folder/scratch" \
     lintian --fail-on error,warning "$deb")
else
  mkdir "$scratch/lintian"
  TMPDIR=$scratch/lintian lintian --fail-on error,warning "build/release/$deb"
fi

# check_worked_example PROGRAM [LAUNCHER]: runs PROGRAM in a fresh folder on
# the worked example and compares romcalls.h with the fixture, but for line
# 7, the credit, which the build may have been given.
check_worked_example() {
  folder=$(mktemp -d "$scratch/run.XXXXXX")
  cp tests/data/worked_example.inc "$folder/exec.inc"
  (cd "$folder" && ${2:-} "$1" >/dev/null)
  sed 7d "$folder/romcalls.h" > "$folder/produced"
  sed 7d tests/data/worked_example.h > "$folder/expected"
  cmp "$folder/produced" "$folder/expected"
  rm -rf "$folder"
}

echo "== the Windows zip, unpacked, under Wine"
unpacked=$scratch/unpacked
mkdir "$unpacked" "$scratch/wine"
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/build/windows/$zip")
WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all TMPDIR=$scratch/wine
export WINEPREFIX WINEDEBUG TMPDIR
wineboot --init >/dev/null 2>&1 || true
check_worked_example "$unpacked/mkromcalls-${version}-win64/mkromcalls.exe" wine
for file in README.md LICENSE; do
  [ -f "$unpacked/mkromcalls-${version}-win64/$file" ] || {
    echo "not in the zip: $file"
    exit 1
  }
done
echo "unpacked zip: mkromcalls.exe converts the worked example"

[ "${1:-}" = "--install" ] || exit 0

echo "== dpkg -i"
dpkg -i "build/release/$deb"
installed=yes
check_worked_example mkromcalls
MANWIDTH=80 man mkromcalls | grep -q 'make an assembler include file'
echo "installed package: mkromcalls and man mkromcalls work"
