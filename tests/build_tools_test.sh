#!/bin/sh
# mkromcalls in a real build, as the guide tells people to wire it in: the
# installed CMake package's mkromcalls_keep_current with the Ninja and the
# Unix Makefiles generators, and the guide's Makefile with make. A tiny
# project with three "programs" made from a romcalls.h with a person's
# notes in it, built in parallel. For each:
#   - a new list that changes romcalls.h rebuilds every program in the same
#     build, never from a stale copy, and the notes stay; the tool's report
#     is in the build's log;
#   - touching exec.inc runs the tool at most once and rebuilds nothing, and
#     prints none of the tool's report; the next build runs nothing;
#   - a person's edit of romcalls.h rebuilds the programs;
#   - a romcalls.h removed after configuration is made again by the build;
#   - clean never deletes or empties romcalls.h or exec.inc, and the next
#     build works;
#   - make keeps romcalls.h where the tool's run fails after it changed it,
#     under .DELETE_ON_ERROR (as it would after an interrupt);
#   - the reference page beside romcalls.h is written by the first build,
#     made again when romcalls.h or exec.inc change, and only then, and
#     holds what they hold.
# And, with CMake: a DIRECTORY without exec.inc, or whose list the tool
# cannot convert, stops the configuration with a message that says so;
# two folders in one project get a copy each.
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
# builds.log counts the builds of the programs, a line each.
note='; Use : draws the battery gauge'
make_project() {
  mkdir -p "$1"
  cp "$list" "$1/exec.inc"
  (cd "$1" && "$tool" >/dev/null)
  sed "0,/^; Use : \r\$/s//$note\r/" "$1/romcalls.h" > "$1/romcalls.h.new"
  mv "$1/romcalls.h.new" "$1/romcalls.h"
  grep -q "$note" "$1/romcalls.h" || { echo "no note in $1/romcalls.h"; exit 1; }
}

# expect_builds PROJECT WHAT COUNT: the programs have been built COUNT
# times in all.
expect_builds() {
  built=$(wc -l < "$1/builds.log" 2>/dev/null || echo 0)
  if [ "$built" -eq "$3" ]; then
    echo "$(basename "$1"), $2: $3 builds of the programs, as there should be"
  else
    fail "$(basename "$1"), $2: $built builds of the programs, not $3"
  fi
}

# expect_notes PROJECT WHAT: romcalls.h is there and holds the note.
expect_notes() {
  grep -q "$note" "$1/romcalls.h" 2>/dev/null ||
    fail "$(basename "$1"), $2: the note in romcalls.h is gone"
}

# expect_fresh PROJECT WHAT: every program was made from romcalls.h as it
# is now.
expect_fresh() {
  for program in "$1"/build/*.bin "$1"/*.bin; do
    [ -f "$program" ] || continue
    cmp -s "$program" "$1/romcalls.h" ||
      fail "$(basename "$1"), $2: $(basename "$program") is stale"
  done
}

# expect_runs PROJECT WHAT COUNT: the last build's log shows the step that
# keeps romcalls.h current COUNT times, or at most COUNT for "<=COUNT".
expect_runs() {
  runs=$(grep -c "Keeping .*romcalls.h current\|mkromcalls\" --check" \
    "$1.out" || true)
  case $3 in
    "<="*) [ "$runs" -le "${3#<=}" ] ||
             fail "$(basename "$1"), $2: the tool ran $runs times" ;;
    *) [ "$runs" -eq "$3" ] ||
         fail "$(basename "$1"), $2: the tool ran $runs times, not $3" ;;
  esac
}

# expect_report PROJECT WHAT yes|no: the last build's log holds the tool's
# report, or none of it.
expect_report() {
  if grep -q "Processing\.\.\.\|Kept the notes of" "$1.out"; then
    [ "$3" = yes ] || fail "$(basename "$1"), $2: the tool's report is in the log"
  else
    [ "$3" = no ] || fail "$(basename "$1"), $2: the tool's report is not in the log"
  fi
}

# expect_page PROJECT WHAT TEXT: the reference page beside romcalls.h holds
# TEXT.
expect_page() {
  grep -qF -- "$3" "$1/reference.html" 2>/dev/null ||
    fail "$(basename "$1"), $2: the reference page does not hold \"$3\""
}

# expect_page_runs PROJECT WHAT COUNT: the last build wrote the page COUNT
# times.
expect_page_runs() {
  runs=$(grep -c "Writing the reference\|--reference" "$1.out" || true)
  [ "$runs" -eq "$3" ] ||
    fail "$(basename "$1"), $2: the page was written $runs times, not $3"
}

# The step that stands for assembling a program from romcalls.h.
assemble() {
  echo "cp romcalls.h $1 && echo built >> builds.log"
}

# --- CMake, through the installed package -------------------------------
write_cmake_project() {
  {
    echo "cmake_minimum_required(VERSION 3.10)"
    echo "project(calculator_program NONE)"
    echo "find_package(mkromcalls 1 REQUIRED)"
    echo "mkromcalls_keep_current(ROMCALLS REFERENCE reference.html)"
    for program in alpha beta gamma; do
      bin="\${CMAKE_CURRENT_BINARY_DIR}/$program.bin"
      cat <<EOF
add_custom_command(OUTPUT $bin
  COMMAND sh -c "$(assemble "$bin")"
  DEPENDS \${ROMCALLS}
  WORKING_DIRECTORY \${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
add_custom_target($program ALL DEPENDS $bin)
EOF
    done
  } > "$1/CMakeLists.txt"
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
    -DCMAKE_PREFIX_PATH="$prefix" >"$project.out" 2>&1 || {
    cat "$project.out"
    exit 1
  }
  grep -qi "warning" "$project.out" && fail "$generator: configuring warns"
  cmake_build() { build "$project" cmake --build "$project/build" --parallel 4; }

  cmake_build
  expect_builds "$project" "first build" 3
  expect_notes "$project" "first build"
  expect_fresh "$project" "first build"
  expect_page_runs "$project" "first build" 1
  expect_page "$project" "first build" "draws the battery gauge"

  sleep 1
  touch "$project/exec.inc"
  cmake_build
  expect_runs "$project" "exec.inc touched" 1
  expect_report "$project" "exec.inc touched" no
  expect_builds "$project" "exec.inc touched" 3
  expect_page_runs "$project" "exec.inc touched" 1
  cmake_build
  expect_runs "$project" "the build after the touch" 0
  expect_builds "$project" "the build after the touch" 3
  expect_page_runs "$project" "the build after the touch" 0

  # Builds in a row, each with a changed list, in parallel: never a
  # failure, never a program made from a stale copy.
  builds=3
  for call_number in 2752 2756 2760 2764 2748; do
    sleep 1
    sed "s/^ALPHA = 2748/ALPHA = $call_number/" "$list" > "$project/exec.inc"
    cmake_build
    builds=$((builds + 3))
    expect_builds "$project" "ALPHA at offset $call_number" "$builds"
    expect_fresh "$project" "ALPHA at offset $call_number"
    expect_runs "$project" "ALPHA at offset $call_number" "<=1"
    expect_report "$project" "ALPHA at offset $call_number" yes
    expect_page_runs "$project" "ALPHA at offset $call_number" 1
  done
  expect_page "$project" "changed lists" \
    "id=\"ALPHA\" data-notes>"
  expect_page "$project" "changed lists" "<code>_ROM_CALL_2AF</code> · offset 2748"
  expect_notes "$project" "changed lists"
  cmake_build
  expect_runs "$project" "nothing changed" 0
  expect_report "$project" "nothing changed" no
  expect_page_runs "$project" "nothing changed" 0

  sleep 1
  printf '; and a line of mine at the end\r\n' >> "$project/romcalls.h"
  cmake_build
  builds=$((builds + 3))
  expect_builds "$project" "romcalls.h edited" "$builds"
  expect_fresh "$project" "romcalls.h edited"
  expect_page_runs "$project" "romcalls.h edited" 1
  expect_page "$project" "romcalls.h edited" "and a line of mine at the end"

  cp "$project/romcalls.h" "$work/romcalls.before"
  rm "$project/romcalls.h"
  cmake_build
  [ -f "$project/romcalls.h" ] ||
    fail "$generator: romcalls.h, removed, was not made again"
  expect_fresh "$project" "romcalls.h removed"
  cp "$work/romcalls.before" "$project/romcalls.h"
  cmake_build

  cp "$project/exec.inc" "$work/exec.before"
  build "$project" cmake --build "$project/build" --target clean
  cmp -s "$project/romcalls.h" "$work/romcalls.before" ||
    fail "$generator: clean deleted or changed romcalls.h"
  cmp -s "$project/exec.inc" "$work/exec.before" ||
    fail "$generator: clean deleted or changed exec.inc"
  builds=$(wc -l < "$project/builds.log")
  cmake_build
  expect_builds "$project" "built again after clean" $((builds + 3))
  expect_notes "$project" "after clean"
  expect_fresh "$project" "after clean"
  expect_page "$project" "after clean" "and a line of mine at the end"
done

# Folders named by DIRECTORY, from a project elsewhere: one whose romcalls.h
# is not there yet, made at configuration and kept current, and another
# with a copy of its own.
project=$work/elsewhere
mkdir -p "$project/rom" "$project/other"
cp "$list" "$project/rom/exec.inc"
sed 's/^BETA = 0/BETA = 4/' "$list" > "$project/other/exec.inc"
cat > "$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(calculator_program NONE)
find_package(mkromcalls 1 REQUIRED)
mkromcalls_keep_current(ROM DIRECTORY rom)
mkromcalls_keep_current(OTHER DIRECTORY \${CMAKE_CURRENT_SOURCE_DIR}/other)
add_custom_command(OUTPUT \${CMAKE_CURRENT_BINARY_DIR}/both.bin
  COMMAND sh -c "cat \${ROM} \${OTHER} > both.bin && echo built >> builds.log"
  DEPENDS \${ROM} \${OTHER}
  WORKING_DIRECTORY \${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
add_custom_target(both ALL DEPENDS \${CMAKE_CURRENT_BINARY_DIR}/both.bin)
EOF
cmake -S "$project" -B "$project/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
[ -f "$project/rom/romcalls.h" ] ||
  fail "DIRECTORY: romcalls.h was not made at configuration"
build "$project" cmake --build "$project/build"
cat "$project/rom/romcalls.h" "$project/other/romcalls.h" |
  cmp -s - "$project/build/both.bin" ||
  fail "DIRECTORY: each folder did not give a copy of its own"
sleep 1
sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$project/rom/exec.inc"
build "$project" cmake --build "$project/build"
grep -q "_ROM_CALL_2B0" "$project/rom/romcalls.h" ||
  fail "DIRECTORY: romcalls.h was not kept current"
grep -q "_ROM_CALL_2B0" "$project/other/romcalls.h" &&
  fail "DIRECTORY: the other folder took the first one's list"

# configure_fails PROJECT WHAT TEXT: configuring stops, saying TEXT (CMake
# may break its lines anywhere).
configure_fails() {
  if cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
       >"$1.out" 2>&1; then
    fail "$2: the configuration did not stop"
  elif ! tr -s ' \n' '  ' < "$1.out" | grep -qF "$3"; then
    fail "$2: the configuration did not say \"$3\":"
    cat "$1.out"
  fi
}
project=$work/no_list
mkdir -p "$project/rom"
cat > "$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(calculator_program NONE)
find_package(mkromcalls 1 REQUIRED)
mkromcalls_keep_current(ROMCALLS DIRECTORY rom)
EOF
configure_fails "$project" "DIRECTORY without exec.inc" \
  "there is no exec.inc in $project/rom"
printf 'ALPHA = 4\n' > "$project/rom/exec.inc"
configure_fails "$project" "a list the tool cannot convert" \
  "No JUMP_TABLE_SIZE record in exec.inc"
[ -f "$project/rom/romcalls.h" ] &&
  fail "a list the tool cannot convert: a romcalls.h was made"

# --- make, with the guide's Makefile --------------------------------------
project=$work/make
make_project "$project"
cat > "$project/Makefile" <<EOF
all: alpha.bin beta.bin gamma.bin reference.html
alpha.bin beta.bin gamma.bin: romcalls.h
	$(assemble '$@')
reference.html: romcalls.h exec.inc
	"$tool" --quiet --reference \$@ && touch \$@

# romcalls.h holds your notes: make must never delete it, not even when a
# run fails or is interrupted after it changed the file.
.PRECIOUS: romcalls.h
romcalls.stamp: exec.inc \$(if \$(wildcard romcalls.h),,FORCE)
	"$tool" --check --quiet || "$tool" --keep-notes
	touch romcalls.stamp
romcalls.h: romcalls.stamp ;
FORCE:

clean:
	rm -f alpha.bin beta.bin gamma.bin romcalls.stamp
EOF
make_build() { build "$project" make -j4 -C "$project" "$@"; }

make_build
expect_builds "$project" "first build" 3
expect_page "$project" "first build" "draws the battery gauge"
sleep 1
touch "$project/exec.inc"
make_build
expect_runs "$project" "exec.inc touched" 1
expect_report "$project" "exec.inc touched" no
expect_builds "$project" "exec.inc touched" 3
expect_page_runs "$project" "exec.inc touched" 1
make_build
expect_runs "$project" "the build after the touch" 0
expect_page_runs "$project" "the build after the touch" 0
sleep 1
sed 's/^ALPHA = 2748/ALPHA = 2752/' "$list" > "$project/exec.inc"
make_build
expect_builds "$project" "a call number changed" 6
expect_fresh "$project" "a call number changed"
expect_report "$project" "a call number changed" yes
expect_notes "$project" "a call number changed"
expect_page "$project" "a call number changed" "<code>_ROM_CALL_2B0</code>"
make_build
expect_page_runs "$project" "nothing changed" 0
rm "$project/romcalls.h"
make_build
[ -f "$project/romcalls.h" ] || fail "make: romcalls.h, removed, was not made again"
cp "$project/romcalls.h" "$work/romcalls.before"
make_build clean
cmp -s "$project/romcalls.h" "$work/romcalls.before" ||
  fail "make: clean deleted or changed romcalls.h"
[ -f "$project/exec.inc" ] || fail "make: clean deleted exec.inc"

# A run that changed romcalls.h and then failed (a folder that could not
# be synced, say): with .DELETE_ON_ERROR, make deletes such a target unless
# it is precious.
make_project "$project"
cat > "$work/changes-then-fails" <<EOF
#!/bin/sh
"$tool" --keep-notes
exit 1
EOF
chmod +x "$work/changes-then-fails"
sed -i -e "s#\"$tool\" --check --quiet || \"$tool\" --keep-notes#\"$work/changes-then-fails\"#" \
  -e '1i .DELETE_ON_ERROR:' "$project/Makefile"
sleep 1
sed 's/^ALPHA = 2748/ALPHA = 2760/' "$list" > "$project/exec.inc"
if make -C "$project" >"$project.out" 2>&1; then
  fail "make: the failing run did not fail the build"
fi
expect_notes "$project" "a run that failed after changing romcalls.h"

[ "$failures" -eq 0 ]
