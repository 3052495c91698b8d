#!/bin/sh
# mkromcalls in a real build, as the README tells people to wire it in: the
# installed CMake package's mkromcalls_keep_current with the Ninja and the
# Unix Makefiles generators, and the README's Makefile with make. A tiny
# project whose "program" is made from a romcalls.h with a person's notes
# in it. For each:
#   - a new list that changes romcalls.h rebuilds the program in the same
#     build, and the notes stay;
#   - touching exec.inc without changing it runs the tool and rebuilds
#     nothing;
#   - a person's edit of romcalls.h rebuilds the program (CMake);
#   - clean never deletes or empties romcalls.h or exec.inc, and the next
#     build works;
#   - make keeps romcalls.h where the tool's run fails after it changed it,
#     under .DELETE_ON_ERROR (as it would after an interrupt).
# Skips (exit 77) where make, ninja or cmake is missing.
#   build_tools_test.sh BUILD_DIR WORKED_EXAMPLE_LIST
set -eu
build_dir=$1
list=$2

for command in make ninja cmake; do
  command -v "$command" >/dev/null 2>&1 || {
    echo "build tools test skipped: no $command here"
    exit 77
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mkromcalls_build_tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The tool as a user has it: installed, with its CMake package.
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
tool=$prefix/bin/mkromcalls

# A project folder: the list, and a romcalls.h with a note of a person's.
# builds.log counts the builds of the program.
note='; Use : draws the battery gauge'
make_project() {
  mkdir -p "$1"
  cp "$list" "$1/exec.inc"
  (cd "$1" && "$tool" >/dev/null)
  sed "0,/^; Use : \r\$/s//$note\r/" "$1/romcalls.h" > "$1/romcalls.h.new"
  mv "$1/romcalls.h.new" "$1/romcalls.h"
  grep -q "$note" "$1/romcalls.h" || { echo "no note in $1/romcalls.h"; exit 1; }
}

# expect_builds PROJECT WHAT COUNT: the program has been built COUNT times.
expect_builds() {
  built=$(wc -l < "$1/builds.log" 2>/dev/null || echo 0)
  if [ "$built" -eq "$3" ]; then
    echo "$(basename "$1"), $2: the program built $3 times, as it should"
  else
    fail "$(basename "$1"), $2: the program built $built times, not $3"
  fi
}

# expect_notes PROJECT WHAT: romcalls.h is there and holds the note.
expect_notes() {
  grep -q "$note" "$1/romcalls.h" 2>/dev/null ||
    fail "$(basename "$1"), $2: the note in romcalls.h is gone"
}

# The step that stands for assembling the program from romcalls.h.
assemble='cp romcalls.h program.bin && echo built >> builds.log'

# --- CMake, through the installed package -------------------------------
write_cmake_project() {
  cat > "$1/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(calculator_program NONE)
find_package(mkromcalls 1 REQUIRED)
mkromcalls_keep_current(ROMCALLS)
add_custom_command(
  OUTPUT \${CMAKE_CURRENT_BINARY_DIR}/program.stamp
  COMMAND sh -c "$assemble"
  COMMAND \${CMAKE_COMMAND} -E touch \${CMAKE_CURRENT_BINARY_DIR}/program.stamp
  DEPENDS \${ROMCALLS}
  WORKING_DIRECTORY \${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
add_custom_target(program ALL DEPENDS \${CMAKE_CURRENT_BINARY_DIR}/program.stamp)
EOF
}

# build PROJECT COMMAND...: runs the build, its output in PROJECT.out.
build() {
  project=$1
  shift
  "$@" >"$project.out" 2>&1 || {
    echo "$(basename "$project"): the build failed:"
    cat "$project.out"
    exit 1
  }
}

for generator in Ninja "Unix Makefiles"; do
  project=$work/$(echo "$generator" | tr ' A-Z' '_a-z')
  make_project "$project"
  write_cmake_project "$project"
  cmake -S "$project" -B "$project/build" -G "$generator" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake_build() { build "$project" cmake --build "$project/build"; }

  cmake_build
  expect_builds "$project" "first build" 1
  expect_notes "$project" "first build"

  sleep 1
  touch "$project/exec.inc"
  cmake_build
  grep -q "romcalls.h was up to date already" "$project.out" ||
    fail "$generator: the tool did not run after exec.inc was touched"
  expect_builds "$project" "exec.inc touched" 1

  sleep 1
  sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$project/exec.inc"
  cmake_build
  expect_builds "$project" "a call number changed" 2
  grep -q "_ROM_CALL_2B0" "$project/program.bin" ||
    fail "$generator: the program was not built from the new romcalls.h"
  expect_notes "$project" "a call number changed"

  sleep 1
  printf '; and a line of mine at the end\r\n' >> "$project/romcalls.h"
  cmake_build
  expect_builds "$project" "romcalls.h edited" 3

  cp "$project/romcalls.h" "$work/romcalls.before"
  cp "$project/exec.inc" "$work/exec.before"
  build "$project" cmake --build "$project/build" --target clean
  cmp -s "$project/romcalls.h" "$work/romcalls.before" ||
    fail "$generator: clean deleted or changed romcalls.h"
  cmp -s "$project/exec.inc" "$work/exec.before" ||
    fail "$generator: clean deleted or changed exec.inc"
  cmake_build
  expect_builds "$project" "built again after clean" 4
  expect_notes "$project" "after clean"
done

# A folder named by DIRECTORY, from a project elsewhere, and a folder whose
# romcalls.h is not there yet: made at configuration, then kept current.
project=$work/elsewhere
mkdir -p "$project/rom"
cp "$list" "$project/rom/exec.inc"
write_cmake_project "$project"
sed -i -e 's/mkromcalls_keep_current(ROMCALLS)/mkromcalls_keep_current(ROMCALLS DIRECTORY rom)/' \
  -e 's/cp romcalls.h/cp rom\/romcalls.h/' "$project/CMakeLists.txt"
cmake -S "$project" -B "$project/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
[ -f "$project/rom/romcalls.h" ] ||
  fail "DIRECTORY: romcalls.h was not made at configuration"
build "$project" cmake --build "$project/build"
expect_builds "$project" "first build" 1
sleep 1
sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$project/rom/exec.inc"
build "$project" cmake --build "$project/build"
expect_builds "$project" "a call number changed" 2
grep -q "_ROM_CALL_2B0" "$project/rom/romcalls.h" ||
  fail "DIRECTORY: romcalls.h was not kept current"

# --- make, with the README's Makefile -------------------------------------
project=$work/make
make_project "$project"
cat > "$project/Makefile" <<EOF
program.bin: romcalls.h
	$assemble

# romcalls.h holds your notes: make must never delete it, not even when a
# run fails or is interrupted after it changed the file.
.PRECIOUS: romcalls.h
romcalls.h: exec.inc
	"$tool" --keep-notes

clean:
	rm -f program.bin
EOF
make_build() { build "$project" make -C "$project" "$@"; }

make_build
expect_builds "$project" "first build" 1
sleep 1
touch "$project/exec.inc"
make_build
grep -q "romcalls.h was up to date already" "$project.out" ||
  fail "make: the tool did not run after exec.inc was touched"
expect_builds "$project" "exec.inc touched" 1
sleep 1
sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$project/exec.inc"
make_build
expect_builds "$project" "a call number changed" 2
grep -q "_ROM_CALL_2B0" "$project/program.bin" ||
  fail "make: the program was not built from the new romcalls.h"
expect_notes "$project" "a call number changed"
cp "$project/romcalls.h" "$work/romcalls.before"
make_build clean
cmp -s "$project/romcalls.h" "$work/romcalls.before" ||
  fail "make: clean deleted or changed romcalls.h"
[ -f "$project/exec.inc" ] || fail "make: clean deleted exec.inc"

# A run that changed romcalls.h and then failed (a folder that could not
# be synced, say): with .DELETE_ON_ERROR, make deletes such a target unless
# it is precious.
cat > "$work/changes-then-fails" <<EOF
#!/bin/sh
"$tool" --keep-notes
exit 1
EOF
chmod +x "$work/changes-then-fails"
sed -i -e "s|\"$tool\" --keep-notes|\"$work/changes-then-fails\"|" \
  -e '1i .DELETE_ON_ERROR:' "$project/Makefile"
sleep 1
cp "$list" "$project/exec.inc"
if make -C "$project" >"$project.out" 2>&1; then
  fail "make: the failing run did not fail the build"
fi
expect_notes "$project" "a run that failed after changing romcalls.h"

[ "$failures" -eq 0 ]
